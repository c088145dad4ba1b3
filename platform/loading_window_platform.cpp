#include "platform/loading_window_platform.h"

#include <utility>

namespace zb {

LoadingWindowPlatform::LoadingWindowPlatform(Loader load, Loader fallback, std::string pcmName)
    : fallback_(std::move(fallback)),
      loading_(std::async(std::launch::async, std::move(load))),
      sound_([this](const Event& event) { PostEvent(event); }, std::move(pcmName),
             [this]() -> AudioDevice& { return Backend().audio(); }) {}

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

Window& LoadingWindowPlatform::window() { return Backend().window(); }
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

void LoadingWindowPlatform::WaitEvent() { Backend().WaitEvent(); }
void LoadingWindowPlatform::WaitEventFor(uint32_t milliseconds) { Backend().WaitEventFor(milliseconds); }
Modifiers LoadingWindowPlatform::modifiers() const { return Backend().modifiers(); }
bool LoadingWindowPlatform::ReportsKeyReleases() const { return Backend().ReportsKeyReleases(); }

bool LoadingWindowPlatform::ShowMessageBox(std::string_view cp1252Title,
                                           std::string_view cp1252Text) {
  return Backend().ShowMessageBox(cp1252Title, cp1252Text);
}

}  // namespace zb
