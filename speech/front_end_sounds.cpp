// The front end's short sounds: character sounds, named sounds, the click,
// the beep, dial tones, and the key-aware pause.
#include <string>

#include "audio/wave_out.h"
#include "console/keyboard.h"
#include "platform/random.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"

namespace zb {

namespace {

constexpr uint32_t kImageRate = 11025;  // samples per second, 8-bit mono
constexpr size_t kHeaderSize = 44;
constexpr size_t kClickNoiseSamples = 64;
constexpr uint32_t kClickNoiseRange = 60;  // noise samples are 128 .. 187
constexpr size_t kClickSamples = 256;
constexpr size_t kBeepSamples = 512;
// One period of the beep: 8 samples at 11025 Hz, about 1378 Hz.
constexpr uint8_t kBeepPeriod[8] = {128, 112, 96, 80, 64, 80, 96, 112};
constexpr uint16_t kToneGapMs = 100;
constexpr uint16_t kCommaWaitMs = 1000;
constexpr uint16_t kPauseStepMs = 50;

}  // namespace

// 64 noise samples and then silence. The generator is drawn 65 times, as the
// first silent sample once held the 65th value; the order of draws is part
// of what a seed replays.
void SpeechFrontEnd::MakeClick() {
  uint8_t* samples = clickImage_.data() + kHeaderSize;
  for (size_t i = 0; i <= kClickNoiseSamples; ++i) {
    samples[i] = static_cast<uint8_t>(128 + random_.NextRandom(kClickNoiseRange));
  }
  for (size_t i = kClickNoiseSamples; i < kClickSamples; ++i) samples[i] = 128;
}

void SpeechFrontEnd::WaitWhileBusy() { sounds_.WaitWhileBusy(); }

void SpeechFrontEnd::PlaySoundName(std::string_view name) {
  Speaking([&] {
    Log("sound", name);
    sounds_.PlaySoundName(name);
  });
}

void SpeechFrontEnd::SpeakCharSound(uint8_t code) {
  Speaking([&] {
    std::string entry = std::to_string(code);
    if (code >= 32 && code != 127) entry += std::string(" ") + static_cast<char>(code);
    Log("char", entry);
    sounds_.WaitPendingSpeech();
    sounds_.PlayRecording(diphoneVoice_.voiceLettersFolder() + "_" + std::to_string(code) + ".wav");
  });
}

uint8_t SpeechFrontEnd::ReadKeySpoken() {
  uint8_t key = keyboard_.ReadKeyCode();
  sounds_.StopSpeech();
  SpeakCharSound(key);
  return key;
}

void SpeechFrontEnd::Click() {
  Speaking([&] {
    Log("click", "");
    sounds_.WaitPendingSpeech();
    if (sounds_.silenced()) return;
    // The click is played as it is, never period-cut.
    PlaybackOptions whole = waveOut_.playbackOptions();
    whole.cutPeriods = false;
    MakeWaveHeader(clickImage_.data(), kClickSamples, kImageRate, 8, 1);
    waveOut_.PlayWaveImage(clickImage_.data(), clickImage_.size(), whole);
    WaitWhileBusy();
  });
}

// The keys typed ahead are dropped: the beep says the last one was refused.
void SpeechFrontEnd::Beep() {
  Speaking([&] {
    Log("beep", "");
    sounds_.WaitPendingSpeech();
    while (pump_.KeyWaiting()) keyboard_.ReadKeyCode();
    PlayBeepSound();
  });
}

void SpeechFrontEnd::PlayBeepSound() {
  if (sounds_.silenced()) return;
  std::array<uint8_t, kHeaderSize + kBeepSamples> image{};
  for (size_t i = 0; i < kBeepSamples; ++i) image[kHeaderSize + i] = kBeepPeriod[i % 8];
  image[kHeaderSize + kBeepSamples - 1] = 128;
  MakeWaveHeader(image.data(), kBeepSamples, kImageRate, 8, 1);
  waveOut_.PlayWaveImage(image.data(), image.size());
  WaitWhileBusy();
}

// Tones are recorded at their own pitch, so fast playback is off for them.
void SpeechFrontEnd::PlayDialTones(std::string_view text) {
  Speaking([&] { PlayDialToneSequence(text); });
}

void SpeechFrontEnd::PlayDialToneSequence(std::string_view text) {
  Log("tones", text);
  PlaybackOptions ownPitch = waveOut_.playbackOptions();
  ownPitch.fastPlayback = false;
  for (char c : UpperCaseText(text)) {
    if (c == '#' || c == '*' || (c >= '0' && c <= '9')) {
      std::string name = std::string("dtmf_") + (c == '*' ? 'X' : c) + ".wav";
      waveOut_.PlayWaveFile(diphoneVoice_.voiceLettersFolder() + name, ownPitch);
      WaitWhileBusy();
      pump_.Pause(kToneGapMs);
    } else if (c == ',') {
      pump_.Pause(kCommaWaitMs);
    }
  }
}

void SpeechFrontEnd::PauseUnlessKey(uint32_t milliseconds) {
  Speaking([&] {
    for (uint32_t step = 0; step < milliseconds / kPauseStepMs; ++step) {
      if (!pump_.KeyWaiting() && !sounds_.silenced()) pump_.Pause(kPauseStepMs);
    }
  });
}

}  // namespace zb
