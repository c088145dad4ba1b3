#include "platform/braille/brlapi_display.h"

#include <sys/eventfd.h>

#include <chrono>
#include <thread>

#include "platform/braille/brlapi_connection.h"
#include "platform/error_lines.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

using Phase = BrlapiConnectionState::Phase;

// How long the end of the program waits for the connection's thread to let
// go of the display before leaving it behind.
constexpr auto kStopWait = std::chrono::milliseconds(200);

// Code page 1252 as the display's characters: each byte's code point, a
// control byte as a blank.
std::wstring WideText(std::string_view cp1252) {
  std::wstring wide;
  wide.reserve(cp1252.size());
  for (char byte : cp1252) {
    const auto code = static_cast<unsigned char>(byte);
    wide.push_back(code < 32 ? L' ' : static_cast<wchar_t>(Cp1252ToCodePoint(code)));
  }
  return wide;
}

}  // namespace

BrlapiDisplay::BrlapiDisplay(std::function<void(const Event&)> post) : post_(std::move(post)) {}

// The thread is told to stop; one stuck inside BrlAPI keeps its own share
// of the state and ends with the process.
BrlapiDisplay::~BrlapiDisplay() {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  state_->stop = true;
  state_->post = nullptr;
  state_->Wake();
  state_->phaseChanged.wait_for(lock, kStopWait, [this] { return state_->phase == Phase::kEnded; });
}

void BrlapiDisplay::SetOnWritten(std::function<void()> onWritten) {
  onWritten_ = std::move(onWritten);
}

// A server may take longer than the wait (BRLTTY links its API only after
// its start-up message): the connection goes on in the background, and only
// one still unanswered at the next call is said.
void BrlapiDisplay::Connect() {
  if (state_) {
    std::unique_lock lock(state_->mutex);
    if (state_->phase == Phase::kUp) return;
    if (state_->phase == Phase::kConnecting) {
      lock.unlock();
      if (!unreachableSaid_) {
        unreachableSaid_ = true;
        WriteErrorLine("braille display: BrlAPI does not answer; going on without it");
      }
      return;
    }
  }
  auto state = std::make_shared<BrlapiConnectionState>();
  state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (state->wakeFd < 0) return;
  state->post = post_;
  state->onWritten = onWritten_;
  state_ = state;
  endSaid_ = false;
  std::thread(RunBrlapiConnection, state).detach();
  std::unique_lock lock(state->mutex);
  state->phaseChanged.wait_for(lock, std::chrono::milliseconds(kConnectWaitMs),
                               [&] { return state->phase != Phase::kConnecting; });
}

// An end is said once: the first failure to connect, and each loss of a
// display that was up.
void BrlapiDisplay::ReportEnd() {
  std::string problem;
  bool wasUp = false;
  {
    std::lock_guard lock(state_->mutex);
    problem = state_->problem;
    wasUp = state_->wasUp;
  }
  endSaid_ = true;
  if (wasUp) {
    WriteErrorLine("braille display: " + problem + "; going on without it");
  } else if (!unreachableSaid_) {
    unreachableSaid_ = true;
    WriteErrorLine("braille display: " + problem + "; going on without it");
  }
}

int32_t BrlapiDisplay::Poll() {
  if (!state_) return 0;
  bool ended = false;
  bool lostNow = false;
  int32_t cells = 0;
  {
    std::lock_guard lock(state_->mutex);
    ended = state_->phase == Phase::kEnded;
    lostNow = ended && !state_->problem.empty() && !endSaid_;
    cells = state_->cells;
  }
  if (lostNow) ReportEnd();
  return ended ? 0 : cells;
}

void BrlapiDisplay::Show(std::string_view cp1252, int32_t cursor) {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->phase != Phase::kUp) return;
    state_->text = WideText(cp1252);
    state_->cursor = cursor;
    ++state_->version;
  }
  state_->Wake();
}

std::unique_ptr<BrailleDisplay> CreateBrailleDisplay(Platform& platform) {
  return std::make_unique<BrlapiDisplay>([&platform](const Event& event) { platform.PostEvent(event); });
}

}  // namespace zb
