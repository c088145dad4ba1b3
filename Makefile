# The two commands a new user needs:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and runs every test
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
# make install: where, and (for packagers) under which staging folder.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test setup setup-run setup-deb build build-program build-installable install deb \
        build-asan build-fuzz unit-asan fuzz bench clean

run: build-program
	./$(BUILD)/game/valdorim $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) unit-asan
	$(MAKE) fuzz

# What building and running the game needs; "setup" adds what the tests need.
setup-run:
	@bash scripts/setup.sh run

setup:
	@bash scripts/setup.sh test

# Only what the game runs: no tests, benchmarks or fuzz targets.
build-program: setup-run
	cmake -S . -B $(BUILD) -G Ninja -DZB_TESTS=OFF -DZB_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target program

# What is installed: the program's parts and the command-line tools.
build-installable:
	cmake -S . -B $(BUILD) -G Ninja -DZB_TESTS=OFF -DZB_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target installable

# Debian's layout for games under $(DESTDIR)$(PREFIX): /usr/local/games/valdorim...
install: setup-run
	$(MAKE) build-installable
	bash scripts/install.sh "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# The Debian package, $(BUILD)/valdorim_<version>_<arch>.deb.
setup-deb:
	@bash scripts/setup.sh deb

deb: setup-deb
	$(MAKE) build-installable
	bash scripts/make-deb.sh "$(BUILD)"

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DZB_TESTS=ON -DZB_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
build-asan: setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZB_SANITIZE=ON -DZB_BENCH=OFF
	cmake --build build-asan -j $(JOBS)

unit-asan: build-asan
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -L unit

# Every fuzz target for a short while, on its seed corpus. Built at -O1 with
# assertions kept: unoptimised code runs several times slower and gives the
# fuzzer's coverage bookkeeping an edge for every uninlined library helper.
build-fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DZB_FUZZ=ON -DZB_TESTS=OFF -DZB_BENCH=OFF -DZB_VOICE_DATA=OFF
	cmake --build build-fuzz -j $(JOBS)

fuzz: build-fuzz
	bash scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
