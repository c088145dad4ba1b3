// The phoneme-line builder alone with the shipped prosody file and a small
// diphone list: each line of the input is one item as transcription writes
// it (";555|casa" a word and its code, ">k" stressed, "\xA8a" opening a
// syllable, "a", "_,", "__", "_ 30", an empty line between words), so
// durations, pitch points and the bridges before missing diphones are
// fuzzed without the stages before them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiva/item.h"
#include "quiva/phoneme_lines.h"
#include "quiva/prosody.h"
#include "tradutor/text_file.h"

namespace {

struct Voice {
  zb::quiva::Prosody prosody;
  zb::quiva::DiphoneList diphones;
  Voice() {
    prosody.LoadProsody(ZB_QUIVA_DATA "portug.pro", {});
    diphones.ParseDiphoneList("_-k\nk-a\na-z\nz-a\na-_\nr2-_\na-y\ny-_\ns-_\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Voice* voice = new Voice;
  if (size == 0) return 0;
  using zb::quiva::Item;
  std::vector<Item> items;
  zb::ForEachLine(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                  [&](std::string_view line) {
                    Item item;
                    if (line.empty()) {
                      items.push_back(Item::End());
                    } else if (line.front() == ';') {
                      const size_t bar = line.find('|');
                      const std::string_view word =
                          bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
                      items.push_back(Item::Word(std::string(line.substr(1, bar - 1)), std::string(word)));
                    } else if (zb::quiva::ParseRuleOutput(line, item)) {
                      items.push_back(std::move(item));
                    }
                  });
  // The first byte picks the pitch and speed settings (0 to 10 each) and
  // gives their ratios as the engine's wrapper does.
  const double pitchRatio = ((data[0] & 15) % 11 + 11.0) / 11.0;
  const double durationRatio = 0.8 - ((data[0] >> 4) % 11) / 15.0;
  zb::quiva::PhonemeLineBuilder builder(voice->prosody, voice->diphones);
  builder.BuildPhonemeLines(items, pitchRatio, durationRatio);
  return 0;
}
