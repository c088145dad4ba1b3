// A whole game of seventy years through the headless platform: every line is
// written to the console and synthesised by the built-in voice (the audio is
// consumed at once), every answer typed as keys into the spoken line editor.
// Prints the CPU time and the peak memory of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/game/typing_player_io.h"
#include "game/application.h"
#include "game/game.h"
#include "tests/support/build_tree_layout.h"
#include "platform/cp1252_literal.h"

namespace zb {
namespace {

constexpr std::string_view kFood = "Quantos almudes reservo para alimentar o povo: "_cp;
constexpr std::string_view kSow = "Quantos alqueires vossa mercê deseja semear? "_cp;

// A careful baron: no trade, at most 200 people fed, half the store at most
// given as food, as much sown as the rules allow. The town lives to the end.
std::string CarefulAnswer(const GameState& s, std::string_view prompt) {
  if (prompt == kFood) {
    const int32_t wanted = std::min(s.population, 200) * 20;
    return std::to_string(std::max(1, std::min(wanted, s.stock / 2)));
  }
  if (prompt == kSow) {
    const int64_t most = std::min<int64_t>({s.acres, int64_t{s.population} * 10,
                                            (int64_t{s.stock} - 1) * 2});
    return std::to_string(std::max<int64_t>(most, 0));
  }
  return "0";  // no buying, no selling
}

double CpuSeconds(const rusage& usage) {
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int RunBenchmark() {
  if (!std::filesystem::exists(ZB_DATA_ROOT "/som/difones/DIFONES3.IND")) {
    std::fprintf(stderr, "bench_game: no voice data in %s (build the voice_data target)\n",
                 ZB_DATA_ROOT);
    return 1;
  }
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("bench_game_" + std::to_string(getpid()));
  std::filesystem::create_directories(work / "sys");
  Paths paths;
  paths.systemDir = (work / "sys").string() + "/";
  paths.startDir = work.string() + "/";
  paths.dataRoot = ZB_DATA_ROOT "/";

  auto owned = std::make_unique<HeadlessPlatform>();
  HeadlessPlatform& platform = *owned;
  Game* game = nullptr;
  bench::TypingPlayerIo* player = nullptr;
  const Layout layout = test::BuildTreeLayout();
  Application application(
      std::move(owned), Configuration::FromEnvironment(layout, paths), layout, {},
      (work / "tarsimel.log").string(),
      [&](GameIo& spoken) {
        auto typing = std::make_unique<bench::TypingPlayerIo>(
            spoken, platform, [&](std::string_view prompt) { return CarefulAnswer(game->state(), prompt); });
        player = typing.get();
        return typing;
      });
  game = &application.game();

  const int exitCode = application.Run();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  player->CountPlayedAudio();
  std::printf("bench_game: exit %d, age %d, %d answers typed, %.0f s of audio synthesised\n",
              exitCode, game->state().age, player->answers, player->audioBytes / 11025.0);
  std::printf("bench_game: cpu %.3f s (goal < 1 s), peak memory %.1f MB (goal < 64 MB)\n",
              CpuSeconds(usage), usage.ru_maxrss / 1024.0);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return game->state().age == 91 ? 0 : 2;
}

}  // namespace
}  // namespace zb

int main() { return zb::RunBenchmark(); }
