#pragma once
// One letter-to-phoneme rule: left(match)right=output|
#include <string>
#include <vector>

#include "quiva/item.h"

namespace zb::quiva {

struct Rule {
  std::string left;    // at most 5 characters, matched leftwards
  std::string match;   // at most 5 characters
  std::string right;   // at most 5 characters, matched rightwards
  std::string output;  // at most 20 characters; "&" separates items
  // The items the output writes (its first 11 characters), ready to copy.
  std::vector<Item> items{};
};

}  // namespace zb::quiva
