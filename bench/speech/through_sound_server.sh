#!/usr/bin/env bash
# Key to silence through a real sound server: starts a private PulseAudio
# daemon with a null sink in a temporary runtime folder, routes ALSA's
# default PCM (the terminal backend) and SDL (the window backend) to it, runs
# bench_key_to_silence with the sink's monitor as the listener, and stops the
# daemon. A by-hand benchmark: it installs nothing.
#
#   bench/speech/through_sound_server.sh [BUILD_DIR] [-- extra env for the run]
#
# Needs: pulseaudio (the daemon; PULSEAUDIO=/path/to/pulseaudio to use one
# unpacked elsewhere, with PULSEAUDIO_MODULES=its module folder and
# LD_LIBRARY_PATH naming its library and module folders) and
# libasound2-plugins (ALSA's pulse PCM). The latency the clients ask the
# server for can be tried with PULSE_LATENCY_MSEC or SDL_AUDIO_SAMPLES.
set -euo pipefail
build_dir=${1:-build}
bench="$build_dir/bench/speech/bench_key_to_silence"
[[ -x $bench ]] || { echo "no $bench: build the target bench_key_to_silence first" >&2; exit 1; }

daemon=${PULSEAUDIO:-$(command -v pulseaudio || true)}
if [[ -z $daemon || ! -x $daemon ]]; then
  echo "needs the Debian package pulseaudio (the sound server daemon)" >&2
  exit 1
fi
if ! compgen -G "/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so" >/dev/null; then
  echo "needs the Debian package libasound2-plugins (ALSA's PCM for the sound server)" >&2
  exit 1
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/valdorim-sound.XXXXXX")
daemon_pid=
cleanup() {
  if [[ -n $daemon_pid ]]; then
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

mkdir -p "$runtime/pulse" "$runtime/state"
cat >"$runtime/server.pa" <<PA
load-module module-null-sink sink_name=bench_sink rate=44100 channels=2
set-default-sink bench_sink
load-module module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse/native
PA
# Clients never start a daemon of their own, and find only this one.
echo "autospawn = no" >"$runtime/client.conf"
export PULSE_CLIENTCONFIG="$runtime/client.conf"
export PULSE_SERVER="unix:$runtime/pulse/native"
export PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$runtime/state"
export XDG_RUNTIME_DIR="$runtime"

modules=()
[[ -n ${PULSEAUDIO_MODULES:-} ]] && modules=(--dl-search-path="$PULSEAUDIO_MODULES")
"$daemon" -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
  --log-target=file:"$runtime/server.log" "${modules[@]}" \
  -F "$runtime/server.pa" &
daemon_pid=$!
for _ in $(seq 100); do
  [[ -S $runtime/pulse/native ]] && break
  kill -0 "$daemon_pid" 2>/dev/null || { cat "$runtime/server.log" >&2; exit 1; }
  sleep 0.1
done
[[ -S $runtime/pulse/native ]] || { echo "the sound server did not start" >&2; exit 1; }

# ALSA's default PCM goes to the server, as a desktop's configuration does.
cat >"$runtime/asound.conf" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$runtime/asound.conf"
export SDL_AUDIODRIVER=pulseaudio
export ZB_BENCH_SINK_MONITOR=bench_sink.monitor
echo "sound server: $("$daemon" --version), null sink 44100 Hz stereo; load $(cut -d' ' -f1-3 /proc/loadavg)"
shift || true
[[ ${1:-} == -- ]] && shift
env "$@" "$bench"
