# Sourced by the tests that play through a real sound server: a private
# PulseAudio daemon with a null sink, in the test's $work folder, with ALSA's
# default PCM and SDL routed to it and no client able to start a daemon of
# its own.
#
# start_sound_server: exits 77 (skipped) without pulseaudio or ALSA's plugin
# for it; exports what the clients need; $sound_server_pid is the daemon.
# stop_sound_server: kills it (as a server that goes away) and waits for it.
sound_server_pid=

start_sound_server() {
  command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed: skipped"; exit 77; }
  compgen -G "/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so" >/dev/null ||
    { echo "libasound2-plugins is not installed: skipped"; exit 77; }
  local runtime="$work/sound"
  mkdir -p "$runtime/pulse" "$runtime/state"
  cat >"$runtime/server.pa" <<PA
load-module module-null-sink sink_name=test_sink rate=44100 channels=2
set-default-sink test_sink
load-module module-native-protocol-unix auth-anonymous=1 socket=$runtime/pulse/native
PA
  echo "autospawn = no" >"$runtime/client.conf"
  cat >"$runtime/asound.conf" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA
  export PULSE_CLIENTCONFIG="$runtime/client.conf" PULSE_SERVER="unix:$runtime/pulse/native"
  export PULSE_RUNTIME_PATH="$runtime/pulse" PULSE_STATE_PATH="$runtime/state"
  export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$runtime/asound.conf"
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --log-target=file:"$runtime/server.log" -F "$runtime/server.pa" &
  sound_server_pid=$!
  for _ in $(seq 100); do
    [[ -S $runtime/pulse/native ]] && return 0
    kill -0 "$sound_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the private sound server did not start"
  cat "$runtime/server.log"
  exit 1
}

stop_sound_server() {
  [[ -n $sound_server_pid ]] || return 0
  kill -9 "$sound_server_pid" 2>/dev/null || true
  wait "$sound_server_pid" 2>/dev/null || true
  sound_server_pid=
}
