#pragma once
// Finds the file of an installed monospace font for a family name, so that a
// Windows face name such as "Lucida Console" gives the system's monospace.
#include <string>
#include <string_view>

namespace zb {

// The font file for the family (UTF-8), or of the system monospace when the
// family is not installed as a monospace font; "" when fontconfig finds none.
std::string ResolveMonospaceFont(std::string_view family);

// The font file tried when the resolved one does not load.
std::string FallbackMonospaceFont();

}  // namespace zb
