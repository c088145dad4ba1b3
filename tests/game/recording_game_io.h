#pragma once
// A GameIo that writes down what the game shows, says and asks, and answers
// from a script. When the script runs dry the game is asking for more than
// the test expected: that throws instead of hanging.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_io.h"
#include "platform/platform.h"
#include "platform/program_exit.h"

namespace zb::test {

struct ScriptExhausted {
  std::string what;
};

class RecordingGameIo : public GameIo {
 public:
  // Each recorded step is "kind" or "kind:text", for example "line:Senhor
  // Barão:" (code page 1252), "colour:2", "beep".
  std::vector<std::string> steps;
  std::deque<std::string> answers;  // for ReadLineSpoken
  std::deque<uint8_t> keys;         // for ReadKeySpoken and ReadKeyCode
  size_t keysTypedAhead = 0;        // how many of `keys` count as waiting
  // When set, answers the line editor once `answers` is empty; it gets the
  // last prompt written with WriteSpoken.
  std::function<std::string(std::string_view prompt)> player;

  void StartSpeech() override { steps.push_back("start"); }
  void WriteSpoken(std::string_view text) override {
    lastPrompt_ = std::string(text);
    steps.push_back("say:" + std::string(text));
  }
  void WriteLineSpoken(std::string_view text) override {
    steps.push_back("line:" + std::string(text));
  }
  void WritePlain(std::string_view text) override { steps.push_back("plain:" + std::string(text)); }
  void WritePlainLine(std::string_view text) override {
    steps.push_back("plainline:" + std::string(text));
  }
  void SetTextColour(uint8_t colour) override { steps.push_back("colour:" + std::to_string(colour)); }
  void SetBackColour(uint8_t colour) override { steps.push_back("back:" + std::to_string(colour)); }
  void ClearScreen() override { steps.push_back("clear"); }

  std::string ReadLineSpoken() override {
    std::string answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    } else if (player) {
      answer = player(lastPrompt_);
    } else {
      throw ScriptExhausted{"answer to " + lastPrompt_};
    }
    steps.push_back("answer:" + answer);
    return answer;
  }
  uint8_t ReadKeySpoken() override { return TakeKey("keyspoken:"); }
  bool KeyWaiting() override { return keysTypedAhead > 0; }
  uint8_t ReadKeyCode() override { return TakeKey("key:"); }

  void Beep() override {
    // A beep discards the keys typed ahead.
    while (keysTypedAhead > 0) TakeKey("discard:");
    steps.push_back("beep");
  }
  void Click() override { steps.push_back("click"); }
  void WaitForSilence() override { steps.push_back("silence"); }
  void Pause(uint16_t milliseconds) override { steps.push_back("pause:" + std::to_string(milliseconds)); }
  void ReadTextLine() override { steps.push_back("textline"); }
  void CloseConsole() override {
    steps.push_back("close");
    throw ProgramExit{0};
  }

  // The steps that begin with `prefix`, with the prefix removed.
  std::vector<std::string> StepsOf(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& step : steps) {
      if (step.starts_with(prefix)) found.push_back(step.substr(prefix.size()));
    }
    return found;
  }

 private:
  uint8_t TakeKey(std::string_view kind) {
    if (keys.empty()) throw ScriptExhausted{"key"};
    const uint8_t key = keys.front();
    keys.pop_front();
    if (keysTypedAhead > 0) --keysTypedAhead;
    steps.push_back(std::string(kind) + std::to_string(key));
    return key;
  }

  std::string lastPrompt_;
};

// A clock that always shows the same time.
class FixedClock : public Clock {
 public:
  LocalDateTime time;
  LocalDateTime Local() const override { return time; }
  LocalDateTime Utc() const override { return time; }
  uint64_t Milliseconds() const override { return 0; }
  void Sleep(uint32_t) override {}
};

}  // namespace zb::test
