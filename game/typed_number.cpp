#include "game/typed_number.h"

#include "platform/config_value.h"

namespace zb {

std::string_view TrimAnswer(std::string_view answer) {
  auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!answer.empty() && isBlankOrControl(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && isBlankOrControl(answer.back())) answer.remove_suffix(1);
  return answer;
}

// A typed answer follows the number rules of the configuration values.
std::optional<int32_t> ParseTypedNumber(std::string_view text) {
  const ConfigNumber number = ParseConfigNumber(text);
  if (!number.wellFormed) return std::nullopt;
  return number.value;
}

}  // namespace zb
