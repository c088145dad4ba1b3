// Console: construction and the text device (writing, cursor, clearing and
// colours over the screen buffer).
#include "console/console.h"

#include "console/console_impl.h"
#include "platform/text_encoding.h"

namespace zb {

namespace {

constexpr size_t kTitleCapacity = 79;  // bytes

std::string TitleFromProgramPath(const std::string& programPath) {
  std::string title = Utf8ToCp1252(programPath);
  if (title.size() > kTitleCapacity) title.resize(kTitleCapacity);
  return title;
}

}  // namespace

Console::Impl::Impl(Console& console, Platform& platformRef, const Paths& pathsRef)
    : owner(console),
      platform(platformRef),
      paths(pathsRef),
      title(TitleFromProgramPath(pathsRef.programPath)) {}

Console::Console(Platform& platform, const Paths& paths)
    : impl_(std::make_unique<Impl>(*this, platform, paths)) {}

Console::~Console() = default;

Platform& Console::platform() { return impl_->platform; }
const Paths& Console::paths() const { return impl_->paths; }
TextScreen& Console::screen() { return impl_->text; }
const TextScreen& Console::screen() const { return impl_->text; }

const std::array<uint8_t, 16>& Console::colourTable() const { return impl_->colourTable; }
int32_t Console::magnifyFactor() const { return impl_->magnifyFactor; }
Keyboard& Console::keyboard() { return impl_->keyboard; }

}  // namespace zb
