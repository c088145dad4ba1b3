/*
 * Passes each speech request of the screen review straight to the front end, while the busy test
 * goes to the sound helpers; it keeps no state beyond the two references.
 */
#pragma once
// Screen review speaks through the front end and waits on the sound helpers.
#include "console/screen_review.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"

namespace zb {

class FrontEndReviewSpeech final : public ReviewSpeech {
 public:
  FrontEndReviewSpeech(SpeechFrontEnd& frontEnd, SoundImages& sounds)
      : frontEnd_(frontEnd), sounds_(sounds) {}

  void SpeakText(std::string_view text) override { frontEnd_.SpeakText(text); }
  void SpellText(std::string_view text) override { frontEnd_.SpellText(text); }
  void SpeakCharSound(uint8_t code) override { frontEnd_.SpeakCharSound(code); }
  void Beep() override { frontEnd_.Beep(); }
  void Click() override { frontEnd_.Click(); }
  void PlaySoundName(std::string_view name) override { frontEnd_.PlaySoundName(name); }
  // More than a query: with a key waiting, this stops all sound and returns false, leaving the key
  // queued.
  bool SpeechBusy() override { return sounds_.SpeechBusy(); }
  bool EngineInUse() const override { return frontEnd_.engineInUse(); }

 private:
  SpeechFrontEnd& frontEnd_;
  SoundImages& sounds_;
};

}  // namespace zb
