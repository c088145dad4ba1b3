#!/usr/bin/env bash
# Sound through a real sound server: starts a private PulseAudio daemon with a
# null sink in a temporary runtime folder, routes ALSA's default PCM (the
# terminal and the window backends; SDL too, which the window falls back
# to) to it, and measures, idle
# and then while two busy processes load the CPUs the run is pinned to:
#   - underruns: gaps in the sink's monitor during a minute of continuous
#     speech (bench_underruns), per backend;
#   - key to silence as the server plays it (bench_key_to_silence).
# A by-hand benchmark: it installs nothing, and says which Debian packages
# are missing (exit 3).
#
#   bench/speech/through_sound_server.sh [BUILD_DIR] [-- extra env for the runs]
#
# Settings (environment):
#   BENCH_CPUS=0,1       the two CPUs the server, the program and the load share
#   BENCH_PHASES="idle load"   which of the two to run
#   SOUND_SERVER=pulseaudio    or pipewire (pipewire, wireplumber and
#                        pipewire-pulse as the server, where they run)
#   ZB_BENCH_TRIALS, ZB_BENCH_SECONDS   fewer key times, shorter speech
#   PULSEAUDIO=/path/to/pulseaudio, PULSEAUDIO_MODULES=its module folder: a
#   daemon unpacked elsewhere (LD_LIBRARY_PATH naming its library folders).
# The latency the clients ask the server for can be tried with
# PULSE_LATENCY_MSEC. Run as root, the programs measured are denied raising
# their own priority (as a user's program is); the server keeps the real-time
# priority a desktop gives it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=${1:-build}
shift || true
[[ ${1:-} == -- ]] && shift
extra_env=("$@")
server_kind=${SOUND_SERVER:-pulseaudio}

# Missing packages are named, all at once.
missing=()
need_command() { command -v "$1" >/dev/null || missing+=("$2"); }
daemon=${PULSEAUDIO:-$(command -v pulseaudio || true)}
case $server_kind in
  pulseaudio) [[ -n $daemon && -x $daemon ]] || missing+=(pulseaudio) ;;
  pipewire)
    need_command pipewire pipewire
    need_command wireplumber wireplumber
    need_command pipewire-pulse pipewire-pulse
    need_command pactl pulseaudio-utils ;;
  *) echo "SOUND_SERVER is pulseaudio or pipewire" >&2; exit 2 ;;
esac
compgen -G "/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so" >/dev/null ||
  missing+=(libasound2-plugins)
need_command taskset util-linux
if ((${#missing[@]} > 0)); then
  echo "through_sound_server.sh needs the Debian packages: ${missing[*]}" \
    "(apt-get install ${missing[*]})" >&2
  exit 3
fi
for b in bench_key_to_silence bench_underruns; do
  [[ -x $build_dir/bench/speech/$b ]] ||
    { echo "no $build_dir/bench/speech/$b: build the benchmarks first" >&2; exit 1; }
done

cpus=${BENCH_CPUS:-0,1}
runtime=$(mktemp -d "${TMPDIR:-/tmp}/valdorim-sound.XXXXXX")
server_pids=()
load_pids=()
stop_load() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  load_pids=()
}
cleanup() {
  stop_load
  local pid
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

mkdir -p "$runtime/pulse" "$runtime/state" "$runtime/config"
# Clients never start a daemon of their own, and find only this one.
echo "autospawn = no" >"$runtime/client.conf"
export PULSE_CLIENTCONFIG="$runtime/client.conf"
export PULSE_SERVER="unix:$runtime/pulse/native"
export PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$runtime/state"
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config"
socket="$runtime/pulse/native"

wait_for_socket() {
  for _ in $(seq 100); do
    [[ -S $socket ]] && return 0
    local pid
    for pid in "${server_pids[@]}"; do
      kill -0 "$pid" 2>/dev/null || { cat "$runtime"/*.log >&2; exit 1; }
    done
    sleep 0.1
  done
  echo "the sound server did not start" >&2
  cat "$runtime"/*.log >&2
  exit 1
}

start_pulseaudio() {
  cat >"$runtime/server.pa" <<PA
load-module module-null-sink sink_name=bench_sink rate=44100 channels=2
set-default-sink bench_sink
load-module module-native-protocol-unix auth-anonymous=1 socket=$socket
PA
  local modules=()
  [[ -n ${PULSEAUDIO_MODULES:-} ]] && modules=(--dl-search-path="$PULSEAUDIO_MODULES")
  taskset -c "$cpus" "$daemon" -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
    --disallow-exit --log-target=file:"$runtime/server.log" "${modules[@]}" \
    -F "$runtime/server.pa" &
  server_pids+=($!)
  wait_for_socket
  server_name="pulseaudio $("$daemon" --version | awk '{print $2}')"
}

# PipeWire, its session manager and its PulseAudio server, on a private
# runtime folder; the null sink is made through the PulseAudio protocol.
start_pipewire() {
  mkdir -p "$runtime/pipewire-logs"
  taskset -c "$cpus" pipewire >"$runtime/pipewire.log" 2>&1 &
  server_pids+=($!)
  sleep 0.5
  taskset -c "$cpus" wireplumber >"$runtime/wireplumber.log" 2>&1 &
  server_pids+=($!)
  taskset -c "$cpus" pipewire-pulse >"$runtime/pipewire-pulse.log" 2>&1 &
  server_pids+=($!)
  wait_for_socket
  pactl load-module module-null-sink sink_name=bench_sink rate=44100 channels=2 >/dev/null
  pactl set-default-sink bench_sink
  server_name="pipewire-pulse $(pipewire --version | awk '/libpipewire/{print $NF}')"
}

"start_$server_kind"

# ALSA's default PCM goes to the server, as a desktop's configuration does.
cat >"$runtime/asound.conf" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$runtime/asound.conf"
export SDL_AUDIODRIVER=pulseaudio
export ZB_BENCH_SINK_MONITOR=bench_sink.monitor

# The programs measured, pinned with the server; as root without the right
# to raise their own priority.
measured=(taskset -c "$cpus")
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
  measured+=(setpriv --bounding-set=-sys_nice --inh-caps=-sys_nice)
fi
run_benchmarks() {
  env "${extra_env[@]}" "${measured[@]}" "$build_dir/bench/speech/bench_underruns"
  env "${extra_env[@]}" "${measured[@]}" "$build_dir/bench/speech/bench_key_to_silence"
}

# Two processes that never sleep, one for each CPU of the run.
start_load() {
  local cpu
  for cpu in ${cpus//,/ }; do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
}

echo "sound server: $server_name, null sink 44100 Hz stereo; on CPUs $cpus"
for phase in ${BENCH_PHASES:-idle load}; do
  case $phase in
    idle) echo "=== idle (load $(cut -d' ' -f1-3 /proc/loadavg))" ;;
    load) start_load
          echo "=== under load: ${#load_pids[@]} busy processes on CPUs $cpus" ;;
    *) echo "unknown phase $phase" >&2; exit 2 ;;
  esac
  run_benchmarks
  stop_load
done
