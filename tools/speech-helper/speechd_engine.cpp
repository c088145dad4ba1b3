// Speech Dispatcher inside the helper: texts go to the daemon through
// libspeechd, which plays them itself; its begin, end and cancel
// notifications come back as Begin and End frames. libspeechd's calls wait
// for the daemon without a limit, which is why they run here: a daemon that
// stops answering silences our Alive frames and the program ends us.
#include <fcntl.h>
#include <poll.h>
#include <speech-dispatcher/libspeechd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

#include "tools/speech-helper/engine_record.h"
#include "tools/speech-helper/engines.h"
#include "tools/speech-helper/speechd_notices.h"

namespace zb::helper {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAliveEveryMs = 250;
// The game speaks Brazilian Portuguese.
constexpr char kLanguage[] = "pt-BR";
// A daemon without a working sound output never reports the end of a text:
// past this allowance a text counts as finished anyway.
constexpr auto kEndAllowanceBase = std::chrono::seconds(3);
constexpr auto kEndAllowancePerByte = std::chrono::milliseconds(150);

// libspeechd calls back on its own thread with no user pointer: the
// notifications are written to this pipe and read by the main loop.
int notifyPipe[2] = {-1, -1};

struct Notice {
  uint32_t messageId;
  uint32_t state;  // SPD_EVENT_BEGIN, SPD_EVENT_END or SPD_EVENT_CANCEL
};

void OnNotice(size_t messageId, size_t /*clientId*/, SPDNotificationType state) {
  Notice notice{static_cast<uint32_t>(messageId), static_cast<uint32_t>(state)};
  [[maybe_unused]] ssize_t n = ::write(notifyPipe[1], &notice, sizeof notice);
}

struct Outstanding {
  uint32_t id;
  Clock::time_point deadline;
};

void SelectVoice(SPDConnection* connection, const std::string& name);

class Session {
 public:
  Session(Channel& channel, SPDConnection* connection)
      : channel_(channel), connection_(connection) {}

  bool Handle(const Frame& frame) {
    switch (frame.type) {
      case FrameType::Settings: {
        SettingsInfo settings;
        if (!DecodeSettings(frame.payload, settings)) return true;
        if (!settings.voice.empty()) SelectVoice(connection_, settings.voice);
        spd_set_voice_rate(connection_, settings.rate);
        return true;
      }
      case FrameType::Speak: {
        int messageId = spd_say(connection_, SPD_TEXT, frame.payload.c_str());
        record_.Line("sent", frame.id, frame.payload);
        // A refused text means the daemon has gone: this helper ends, so
        // the program counts a failure and starts a new one for the next
        // text, which reaches a daemon again or, failing repeatedly, hands
        // speech to the built-in voice.
        if (messageId < 0) {
          record_.Line("refused", frame.id);
          return false;
        }
        auto allowance = kEndAllowanceBase + kEndAllowancePerByte * frame.payload.size();
        byMessage_[static_cast<uint32_t>(messageId)] = {frame.id, Clock::now() + allowance};
        return true;
      }
      case FrameType::Cancel:
        record_.Line("cancel", frame.id);
        spd_cancel(connection_);
        return true;
      case FrameType::Quit:
        return false;
      default:
        return true;
    }
  }

  bool HandleNotice(const Notice& notice) {
    auto found = byMessage_.find(notice.messageId);
    if (found == byMessage_.end()) return true;
    const uint32_t id = found->second.id;
    if (notice.state == SPD_EVENT_BEGIN) {
      record_.Line("begin", id);
      return channel_.Send(FrameType::Begin, id);
    }
    if (notice.state != SPD_EVENT_END && notice.state != SPD_EVENT_CANCEL) return true;
    record_.Line(notice.state == SPD_EVENT_END ? "end" : "cancelled", id);
    byMessage_.erase(found);
    return channel_.Send(FrameType::End, id);
  }

  // Ends texts past their allowance; says Alive while any is in progress.
  bool Tick() {
    const auto now = Clock::now();
    for (auto it = byMessage_.begin(); it != byMessage_.end();) {
      if (now < it->second.deadline) {
        ++it;
        continue;
      }
      record_.Line("timeout", it->second.id);
      if (!channel_.Send(FrameType::End, it->second.id)) return false;
      it = byMessage_.erase(it);
    }
    if (byMessage_.empty()) return true;
    return channel_.Send(FrameType::Alive, byMessage_.begin()->second.id);
  }

 private:
  Channel& channel_;
  SPDConnection* connection_;
  EngineRecord record_;
  std::map<uint32_t, Outstanding> byMessage_;
};

// The daemon's voices are its voice types (MALE1 ... CHILD_FEMALE): each
// is a real voice of the module and language the user configured. (Its
// synthesis voice list, every voice with every variant, runs to thousands
// of lines and takes the daemon seconds to send.)
std::vector<VoiceEntry> ListVoices(SPDConnection* connection) {
  std::vector<VoiceEntry> voices;
  char** list = spd_list_voices(connection);
  for (size_t i = 0; list != nullptr && list[i] != nullptr; ++i) {
    VoiceEntry entry;
    entry.identifier = list[i];
    entry.name = list[i];
    entry.language = kLanguage;
    voices.push_back(std::move(entry));
  }
  if (list != nullptr) free_spd_symbolic_voices(list);
  return voices;
}

void SelectVoice(SPDConnection* connection, const std::string& name) {
  static constexpr std::pair<const char*, SPDVoiceType> kTypes[] = {
      {"MALE1", SPD_MALE1},           {"MALE2", SPD_MALE2},
      {"MALE3", SPD_MALE3},           {"FEMALE1", SPD_FEMALE1},
      {"FEMALE2", SPD_FEMALE2},       {"FEMALE3", SPD_FEMALE3},
      {"CHILD_MALE", SPD_CHILD_MALE}, {"CHILD_FEMALE", SPD_CHILD_FEMALE}};
  for (const auto& [typeName, type] : kTypes) {
    if (name == typeName) {
      spd_set_voice_type(connection, type);
      return;
    }
  }
  spd_set_synthesis_voice(connection, name.c_str());
}

}  // namespace

int RunSpeechDispatcher(Channel& channel) {
  if (::pipe2(notifyPipe, O_CLOEXEC) != 0) return 1;
  char* error = nullptr;
  SPDConnection* connection =
      spd_open2("valdorim", "speech", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (connection == nullptr) {
    channel.Send(FrameType::Failed, 0, error ? error : "no Speech Dispatcher");
    std::free(error);
    return 1;
  }
  // The daemon answered: the rest of the start may take a while longer.
  if (!channel.Send(FrameType::Alive, 0)) return 0;
  ReportBeginEndCancel(connection, OnNotice);
  ReadyInfo ready;
  ready.voices = ListVoices(connection);
  spd_set_language(connection, kLanguage);
  if (!channel.Send(FrameType::Ready, 0, EncodeReady(ready))) return 0;

  Session session(channel, connection);
  Frame frame;
  while (true) {
    pollfd fds[2] = {{channel.fd(), POLLIN, 0}, {notifyPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, kAliveEveryMs) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      Notice notice{};
      if (::read(notifyPipe[0], &notice, sizeof notice) == sizeof notice &&
          !session.HandleNotice(notice)) {
        break;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !channel.Receive(0)) break;
    bool running = true;
    while (running && channel.Take(frame)) running = session.Handle(frame);
    if (!running || !session.Tick()) break;
  }
  spd_cancel(connection);
  spd_close(connection);
  return 0;
}

}  // namespace zb::helper
