#pragma once
// The window's sound device where ALSA opens no PCM (window_audio.h), on SDL2
// audio. One SDL device at a time, opened in
// the exact format of the wave stream so rates play as given; tones (the beep
// and braille tones) are mixed into it, or play on their own device when no
// wave stream is open. Falls back to SDL's silent driver in process when no
// sound device can be opened (said once on standard error).
#include <functional>
#include <memory>

#include "platform/audio_device.h"
#include "platform/event.h"

namespace zb {

// Frames per device buffer at the higher rates (22050 Hz: 11.6 ms).
constexpr uint16_t kSdlBufferFrames = 256;

// Frames per device buffer at `sampleRate`: kSdlBufferFrames, halved at lower
// rates until one buffer lasts at most 12 ms (11025 Hz: 128 frames, 11.6 ms;
// 8000 Hz: 64, 8 ms). A sound server holds about one more buffer behind the
// one being filled, and it plays out after a reset, so a key silences speech
// within two buffers and the server's own latency: short buffers keep that
// under 25 ms. Measured through a PulseAudio server (through_sound_server.sh):
// 12 ms buffers played a minute of speech without a gap, idle and with both
// CPUs kept busy; 6 ms buffers held with two busy processes but left 31 gaps
// in 30 s while a parallel build loaded the machine, and longer ones would
// only add to what plays after a key.
uint16_t SdlBufferFrames(uint32_t sampleRate);

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::function<void(const Event&)> post);

}  // namespace zb
