// A build without BrlAPI: there is never a display.
#include "platform/braille_display.h"

namespace zb {
namespace {

class NoBrailleDisplay final : public BrailleDisplay {
 public:
  void Connect() override {}
  int32_t Poll() override { return 0; }
  void Show(std::string_view, int32_t) override {}
};

}  // namespace

std::unique_ptr<BrailleDisplay> CreateBrailleDisplay(Platform&) {
  return std::make_unique<NoBrailleDisplay>();
}

}  // namespace zb
