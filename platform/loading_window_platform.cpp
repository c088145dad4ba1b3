#include "platform/loading_window_platform.h"

#include <chrono>
#include <utility>

namespace zb {
namespace {

constexpr std::chrono::milliseconds kLongestPcmTry{250};

}  // namespace

LoadingWindowPlatform::LoadingWindowPlatform(Loader load, Loader fallback, std::string pcmName,
                                             std::optional<PixelRect> workArea)
    : fallback_(std::move(fallback)),
      window_(*this, workArea),
      sound_([this](const Event& event) { PostEvent(event); }, std::move(pcmName),
             [this]() -> AudioDevice& { return Backend().audio(); }) {
  // The backend's libraries load once ALSA has opened its PCM: both take the
  // dynamic loader's lock, and the first sound should not wait for the
  // window. A PCM that takes too long to open does not hold the window back.
  loading_ = std::async(std::launch::async, [this, load = std::move(load)] {
    sound_.WaitForPcmTry(kLongestPcmTry);
    return load();
  });
}

// The sound stops first (it posts to the backend), then the backend goes.
LoadingWindowPlatform::~LoadingWindowPlatform() {
  if (loading_.valid()) loading_.wait();
}

bool LoadingWindowPlatform::BackendInUse() const {
  std::lock_guard lock(postedMutex_);
  return postTarget_ != nullptr;
}

// On the main thread only. What was posted before now goes to the backend
// ahead of anything posted later: posts wait on the same lock meanwhile.
void LoadingWindowPlatform::TakeLoaded() const {
  backend_ = loading_.get();
  if (!backend_) backend_ = fallback_();
  std::lock_guard lock(postedMutex_);
  for (const Event& event : posted_) backend_->PostEvent(event);
  posted_.clear();
  postTarget_ = backend_.get();
}

Platform& LoadingWindowPlatform::Backend() const {
  if (!backend_) TakeLoaded();
  return *backend_;
}

Window& LoadingWindowPlatform::window() { return window_; }
AudioDevice& LoadingWindowPlatform::audio() { return sound_; }
Clipboard& LoadingWindowPlatform::clipboard() { return Backend().clipboard(); }
Clock& LoadingWindowPlatform::clock() { return clock_; }

void LoadingWindowPlatform::PostEvent(const Event& event) {
  std::lock_guard lock(postedMutex_);
  if (postTarget_ != nullptr) postTarget_->PostEvent(event);
  else posted_.push_back(event);
}

// Never waits for the backend: while it loads, only posted events can be
// pending (there is no window yet for keys to come from).
bool LoadingWindowPlatform::PollEvent(Event& event) {
  if (!backend_ && loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    TakeLoaded();
  }
  if (backend_) return backend_->PollEvent(event);
  std::lock_guard lock(postedMutex_);
  if (posted_.empty()) return false;
  event = posted_.front();
  posted_.pop_front();
  return true;
}

void LoadingWindowPlatform::WaitEvent() {
  Backend().WaitEvent();
  heldUntilFirstWait_.reset();
}
void LoadingWindowPlatform::WaitEventFor(uint32_t milliseconds) {
  Backend().WaitEventFor(milliseconds);
  heldUntilFirstWait_.reset();
}
Modifiers LoadingWindowPlatform::modifiers() const { return Backend().modifiers(); }
bool LoadingWindowPlatform::ReportsKeyReleases() const { return Backend().ReportsKeyReleases(); }

bool LoadingWindowPlatform::ShowMessageBox(std::string_view cp1252Title,
                                           std::string_view cp1252Text) {
  return Backend().ShowMessageBox(cp1252Title, cp1252Text);
}

PixelRect LoadingWindowPlatform::LoadingWindow::WorkArea() const {
  if (owner_.backend_ || !workArea_) return Backend().WorkArea();
  return *workArea_;
}

bool LoadingWindowPlatform::LoadingWindow::Create(const WindowRequest& request,
                                                  CellMetrics& metrics) {
  return Backend().Create(request, metrics);
}
void LoadingWindowPlatform::LoadingWindow::Destroy() { Backend().Destroy(); }
bool LoadingWindowPlatform::LoadingWindow::IsOpen() const { return Backend().IsOpen(); }
void LoadingWindowPlatform::LoadingWindow::SetTitle(std::string_view cp1252Title) {
  Backend().SetTitle(cp1252Title);
}
void LoadingWindowPlatform::LoadingWindow::DrawRun(int32_t column, int32_t row,
                                                   std::string_view cp1252Text, Rgb fg, Rgb bg,
                                                   uint8_t fgIndex, uint8_t bgIndex) {
  Backend().DrawRun(column, row, cp1252Text, fg, bg, fgIndex, bgIndex);
}
void LoadingWindowPlatform::LoadingWindow::ScrollUpOneRow(int32_t left, int32_t top,
                                                          int32_t columns, int32_t rows,
                                                          Rgb fill) {
  Backend().ScrollUpOneRow(left, top, columns, rows, fill);
}
void LoadingWindowPlatform::LoadingWindow::Present() { Backend().Present(); }
bool LoadingWindowPlatform::LoadingWindow::ActiveAndAboveBottom(int32_t margin) const {
  return Backend().ActiveAndAboveBottom(margin);
}
void LoadingWindowPlatform::LoadingWindow::ShowCaret(int32_t x, int32_t y, int32_t width,
                                                     int32_t height) {
  Backend().ShowCaret(x, y, width, height);
}
void LoadingWindowPlatform::LoadingWindow::HideCaret() { Backend().HideCaret(); }
void LoadingWindowPlatform::LoadingWindow::CaptureForMagnifier() { Backend().CaptureForMagnifier(); }
void LoadingWindowPlatform::LoadingWindow::ShowMagnified(const PixelRect& source) {
  Backend().ShowMagnified(source);
}
void LoadingWindowPlatform::LoadingWindow::EndMagnifier() { Backend().EndMagnifier(); }

}  // namespace zb
