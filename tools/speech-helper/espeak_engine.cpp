// espeak-ng inside the helper: the library synthesises into our callback,
// which streams the samples to the program and notices a Cancel between
// buffers. A crash here ends only this process.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstring>

#include "tools/speech-helper/engine_record.h"
#include "tools/speech-helper/engines.h"

namespace zb::helper {

namespace {

// Buffer length asked of the library: small, so that the first samples of a
// text leave early and a Cancel is seen quickly.
constexpr int kBufferMs = 20;

struct SynthContext {
  Channel* channel = nullptr;
  uint32_t id = 0;
  bool cancelled = false;
  bool lost = false;  // the program has gone
};

SynthContext* current = nullptr;

int OnSamples(short* wav, int count, espeak_EVENT* /*events*/) {
  SynthContext& context = *current;
  if (!context.channel->Receive(0)) {
    context.lost = true;
    return 1;
  }
  if (context.channel->CancelQueuedFor(context.id)) {
    context.cancelled = true;
    return 1;
  }
  if (wav == nullptr || count <= 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(wav), static_cast<size_t>(count) * 2);
  if (!context.channel->Send(FrameType::Samples, context.id, bytes)) {
    context.lost = true;
    return 1;
  }
  return 0;
}

std::vector<VoiceEntry> ListVoices() {
  std::vector<VoiceEntry> voices;
  const espeak_VOICE** list = espeak_ListVoices(nullptr);
  for (size_t i = 0; list != nullptr && list[i] != nullptr; ++i) {
    const espeak_VOICE* voice = list[i];
    VoiceEntry entry;
    entry.identifier = voice->identifier ? voice->identifier : "";
    entry.name = voice->name ? voice->name : "";
    // `languages` is a priority byte followed by the name, repeated.
    if (voice->languages && voice->languages[0] != 0) entry.language = voice->languages + 1;
    if (!entry.identifier.empty()) voices.push_back(std::move(entry));
  }
  return voices;
}

void ApplySettings(const SettingsInfo& settings) {
  if (!settings.voice.empty()) espeak_SetVoiceByName(settings.voice.c_str());
  if (settings.rate != 0) espeak_SetParameter(espeakRATE, settings.rate, 0);
  if (settings.pitch != 0) espeak_SetParameter(espeakPITCH, std::clamp(settings.pitch, 0, 100), 0);
}

// False when the program has gone.
bool SpeakText(Channel& channel, EngineRecord& record, uint32_t id, const std::string& text) {
  if (!channel.Send(FrameType::Begin, id)) return false;
  record.Line("begin", id, text);
  SynthContext context{&channel, id};
  current = &context;
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
               nullptr);
  current = nullptr;
  if (context.lost) return false;
  record.Line(context.cancelled ? "cancelled" : "end", id);
  return channel.Send(FrameType::End, id);
}

}  // namespace

int RunEspeak(Channel& channel) {
  int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMs, nullptr, 0);
  if (rate <= 0) {
    channel.Send(FrameType::Failed, 0, "espeak-ng could not be initialised");
    return 1;
  }
  espeak_SetSynthCallback(OnSamples);
  ReadyInfo ready;
  ready.sampleRate = static_cast<uint32_t>(rate);
  ready.voices = ListVoices();
  if (!channel.Send(FrameType::Ready, 0, EncodeReady(ready))) return 1;

  EngineRecord record;
  Frame frame;
  while (true) {
    while (!channel.Take(frame)) {
      if (!channel.Receive(-1)) return 0;
    }
    switch (frame.type) {
      case FrameType::Settings: {
        SettingsInfo settings;
        if (DecodeSettings(frame.payload, settings)) ApplySettings(settings);
        break;
      }
      case FrameType::Speak:
        if (!SpeakText(channel, record, frame.id, frame.payload)) return 0;
        break;
      case FrameType::Cancel:  // nothing in progress: our audio output holds the rest
        record.Line("cancel", frame.id);
        break;
      case FrameType::Quit:
        return 0;
      default:
        break;
    }
  }
}

}  // namespace zb::helper
