// The BrlAPI display against servers on the loopback that misbehave: one
// that accepts and never answers, one that closes at once, and none at all.
// The program must never hang on them, and says each failure once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/braille/brlapi_display.h"

namespace zb {
namespace {

constexpr int kBrlapiBasePort = 4101;  // BrlAPI's TCP port for host number 0

// A listening socket on 127.0.0.1 at the port of some free BrlAPI host
// number; BRLAPI_HOST names it while the object lives.
class LoopbackServer {
 public:
  LoopbackServer() {
    for (int number = 60; number < 160 && fd_ < 0; ++number) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(kBrlapiBasePort + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(fd, 4) == 0) {
        fd_ = fd;
        host_ = "127.0.0.1:" + std::to_string(number);
      } else {
        ::close(fd);
      }
    }
    ::setenv("BRLAPI_HOST", host_.c_str(), 1);
  }
  ~LoopbackServer() {
    ::unsetenv("BRLAPI_HOST");
    StopClosing();
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  const std::string& host() const { return host_; }

  // Accepts every connection and closes it at once (from a thread).
  void CloseEveryConnection() {
    closer_ = std::thread([this] {
      while (!stop_) {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client >= 0) ::close(client);
      }
    });
  }

 private:
  void StopClosing() {
    if (!closer_.joinable()) return;
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    closer_.join();
  }

  int fd_ = -1;
  std::string host_;
  std::atomic<bool> stop_{false};
  std::thread closer_;
};

struct Posted {
  std::atomic<int> changes{0};
  BrlapiDisplay display{[this](const Event& event) {
    if (event.type == EventType::BrailleKey &&
        event.param1 == static_cast<uintptr_t>(BrailleCommand::kDisplayChanged))
      ++changes;
  }};
};

int ErrorLines(const std::string& text) {
  int lines = 0;
  for (size_t at = text.find("braille display"); at != std::string::npos;
       at = text.find("braille display", at + 1))
    ++lines;
  return lines;
}

TEST(BrlapiDisplay, AServerThatNeverAnswersCostsOneBoundedWait) {
  LoopbackServer server;  // listens, never accepts: the handshake never comes
  ASSERT_TRUE(server.ok());
  ::testing::internal::CaptureStderr();
  {
    Posted posted;
    const auto start = std::chrono::steady_clock::now();
    posted.display.Connect();
    posted.display.Connect();  // still unanswered: said now, no second wait
    posted.display.Connect();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(posted.display.Poll(), 0);
    posted.display.Show("texto", 2);  // nothing to show it on: dropped
    // Generous for a loaded machine; a hang would be unbounded.
    EXPECT_LT(waited, std::chrono::seconds(5));
  }  // the stuck connection is left behind
  EXPECT_EQ(ErrorLines(::testing::internal::GetCapturedStderr()), 1);
}

TEST(BrlapiDisplay, AServerThatClosesAtOnceIsSaidOnceAndTriedAgain) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  server.CloseEveryConnection();
  ::testing::internal::CaptureStderr();
  Posted posted;
  for (int attempt = 0; attempt < 3; ++attempt) {
    posted.display.Connect();
    // The failure arrives as a display change; wait for it, not for time.
    for (int i = 0; i < 500 && posted.changes.load() <= attempt; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(posted.display.Poll(), 0);
  }
  EXPECT_EQ(posted.changes.load(), 3);
  EXPECT_EQ(ErrorLines(::testing::internal::GetCapturedStderr()), 1);
}

TEST(BrlapiDisplay, NoServerAtAllLeavesTheDisplayOff) {
  LoopbackServer server;
  ASSERT_TRUE(server.ok());
  ::setenv("BRLAPI_HOST", "127.0.0.1:59", 1);  // a port nobody listens on
  ::testing::internal::CaptureStderr();
  {
    Posted posted;
    posted.display.Connect();
    for (int i = 0; i < 500 && posted.changes.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(posted.display.Poll(), 0);
    posted.display.Poll();
  }
  EXPECT_EQ(ErrorLines(::testing::internal::GetCapturedStderr()), 1);
}

}  // namespace
}  // namespace zb
