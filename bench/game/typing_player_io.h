#pragma once
// Plays the game through the real spoken console: every call goes to the
// program's GameIo, and just before the game reads an answer the player's
// reply is typed as keys on the headless platform, so the line editor reads
// and echoes it as a person's typing.
#include <functional>
#include <string>

#include "game/game_io.h"
#include "platform/headless/headless.h"

namespace zb::bench {

class TypingPlayerIo : public GameIo {
 public:
  using Player = std::function<std::string(std::string_view prompt)>;

  TypingPlayerIo(GameIo& spoken, HeadlessPlatform& platform, Player player)
      : spoken_(spoken), platform_(platform), player_(std::move(player)) {}

  void StartSpeech() override { spoken_.StartSpeech(); }
  void WriteSpoken(std::string_view text) override {
    lastPrompt_ = std::string(text);
    spoken_.WriteSpoken(text);
  }
  void WriteLineSpoken(std::string_view text) override { spoken_.WriteLineSpoken(text); }
  void WritePlain(std::string_view text) override { spoken_.WritePlain(text); }
  void WritePlainLine(std::string_view text) override { spoken_.WritePlainLine(text); }
  void SetTextColour(uint8_t colour) override { spoken_.SetTextColour(colour); }
  void SetBackColour(uint8_t colour) override { spoken_.SetBackColour(colour); }
  void ClearScreen() override { spoken_.ClearScreen(); }
  std::string ReadLineSpoken() override {
    // What was played so far is not needed again; the benchmark measures the
    // program, not the recorder.
    CountPlayedAudio();
    platform_.headlessAudio().ClearPieces();
    platform_.ClearDrawn();
    platform_.InjectText(player_(lastPrompt_) + "\r");
    ++answers;
    return spoken_.ReadLineSpoken();
  }
  uint8_t ReadKeySpoken() override {
    platform_.InjectText("n");
    return spoken_.ReadKeySpoken();
  }
  bool KeyWaiting() override { return spoken_.KeyWaiting(); }
  uint8_t ReadKeyCode() override { return spoken_.ReadKeyCode(); }
  void Beep() override { spoken_.Beep(); }
  void Click() override { spoken_.Click(); }
  void WaitForSilence() override { spoken_.WaitForSilence(); }
  void Pause(uint16_t milliseconds) override { spoken_.Pause(milliseconds); }
  void ReadTextLine() override {
    platform_.InjectText("\r");
    spoken_.ReadTextLine();
  }
  void CloseConsole() override { spoken_.CloseConsole(); }

  // Adds what the device played since the last call to `audioBytes`.
  void CountPlayedAudio() {
    for (const PlayedPiece& piece : platform_.headlessAudio().pieces()) audioBytes += piece.bytes.size();
  }

  int answers = 0;
  uint64_t audioBytes = 0;  // 8-bit mono at 11 025 samples per second: bytes = samples

 private:
  GameIo& spoken_;
  HeadlessPlatform& platform_;
  Player player_;
  std::string lastPrompt_;
};

}  // namespace zb::bench
