// Any bytes through the letter rules, with a small rule set that uses every
// context symbol, and the resulting phoneme text through the unit splitter.
// The splitter's requests are dropped: a list of every request cost more
// than the splitting itself. The splitter on phoneme text as written is
// fuzz_unit_splitter.
#include <cstddef>
#include <cstdint>

#include "fuzz/tradutor/discarding_target.h"
#include "tradutor/letter_rules.h"
#include "tradutor/unit_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zb::LetterRules* rules = [] {
    auto* r = new zb::LetterRules;
    r->LoadLetterRulesFromText(
        "%(A)=a|\n#(S)#=z|\n](B)=b|\n_(C)+=s|\n|(R)=rr|\n(L)&=l|\n(M)*=m|\n(N)[=n~|\n"
        "(E)\\%=i|\n(QU)+=k|\n(A~)=a~w|\n(O^)=o^|\n( )=_|\n");
    r->LoadWordExceptionsFromText("casa=kAza\nvoce^=vOce^\n");
    return r;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string phonemes = rules->TextToPhonemes(text);
  zb::fuzz::DiscardingTarget target;
  zb::UnitSplitter splitter(target);
  splitter.SplitText(phonemes, 0, 100);
  return 0;
}
