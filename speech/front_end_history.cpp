// The speech history's keys: say a kept text again, step through the texts,
// copy one. The keys arrive inside the console's key handler, where nothing
// may be spoken; they stop the speech at once and leave a request that is
// said at the next safe point (SayHistoryRequests).
#include <string>

#include "console/console_window.h"
#include "platform/event.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"

namespace zb {

bool SpeechFrontEnd::HistoryKeyDown(uint8_t virtualKey) {
  if (virtualKey != vk::Up && virtualKey != vk::Down && virtualKey != vk::Insert) return false;
  sounds_.StopSpeech();  // as every key does
  if (virtualKey == vk::Insert) {
    if (!history_.empty()) {
      window_.CopyToClipboard(history_.current());
      return true;
    }
    historyRequest_ = HistoryRequest::kBeep;
  } else {
    const bool moved = virtualKey == vk::Up ? history_.StepBack() : history_.StepForward();
    historyRequest_ = moved ? HistoryRequest::kSay : HistoryRequest::kBeep;
  }
  // Whatever is speaking now stops and plays nothing more until the request
  // is said.
  sounds_.SetSilenced(true);
  return true;
}

void SpeechFrontEnd::KeyWaitIdle() {
  if (depth_ == 0) SayHistoryRequests();
}

// A history key pressed while a request is said stops it and leaves the
// next request, said in turn; only the last key's request is kept.
// Without an open voice (before speech starts, inside a change of speed) the
// request waits for it.
void SpeechFrontEnd::SayHistoryRequests() {
  if (!voiceOpen_) return;
  while (historyRequest_ != HistoryRequest::kNone) {
    const HistoryRequest request = historyRequest_;
    historyRequest_ = HistoryRequest::kNone;
    sounds_.SetSilenced(false);
    DepthGuard inside(depth_);
    if (request == HistoryRequest::kBeep) {
      Log("beep", "");
      PlayBeepSound();
    } else if (!history_.empty()) {
      Log("history", std::to_string(history_.position()));
      SpeakUnrecorded(std::string(history_.current()));
    }
  }
}

}  // namespace zb
