#pragma once
// Finds the file of an installed monospace font for a family name, so that a
// Windows face name such as "Lucida Console" gives the system's monospace.
#include <memory>
#include <string>
#include <string_view>

namespace zb {

// Fontconfig's configuration and font list: reading them is the bulk of a
// resolution's work. Thread-safe to load, so it can be loaded ahead on
// another thread; freed when the last owner lets it go.
struct FontConfiguration;
std::shared_ptr<FontConfiguration> LoadFontConfiguration();
// A configuration fontconfig has already read (an FcConfig*, owned from now
// on); null for null.
std::shared_ptr<FontConfiguration> AdoptFontConfiguration(void* fcConfig);

// The font file for the family (UTF-8), or of the system monospace when the
// family is not installed as a monospace font; "" when fontconfig finds none.
// Without a loaded configuration, one is loaded for this call.
std::string ResolveMonospaceFont(std::string_view family,
                                 const FontConfiguration* loaded = nullptr);

// The font file tried when the resolved one does not load.
std::string FallbackMonospaceFont();

}  // namespace zb
