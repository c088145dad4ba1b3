/*
 * Asks fontconfig for the best monospace match to a family name and returns that font's file. The
 * configuration is either loaded ahead and passed in, or loaded for the one call. Each fontconfig
 * object sits in a unique_ptr, so early returns release it; failures give an empty string.
 */
#include "platform/sdl/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace zb {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// A plain match for a missing family returns a proportional font; asking for
// the family plus "monospace" with mono spacing keeps the cells aligned.
PatternPtr MonospacePattern(std::string_view family) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  // The copy supplies the terminating zero that fontconfig needs and a string_view does not
  // promise.
  std::string name(family);
  if (!name.empty()) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  // Added after the requested family, because fontconfig prefers families in the order in which
  // they stand.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  return pattern;
}

}  // namespace

struct FontConfiguration {
  std::unique_ptr<FcConfig, ConfigDeleter> config;
};

std::shared_ptr<FontConfiguration> LoadFontConfiguration() {
  auto loaded = std::make_shared<FontConfiguration>();
  // May leave config null when loading fails; the holder is returned all the same, and
  // ResolveMonospaceFont checks for it.
  loaded->config.reset(FcInitLoadConfigAndFonts());
  return loaded;
}

std::shared_ptr<FontConfiguration> AdoptFontConfiguration(void* fcConfig) {
  if (fcConfig == nullptr) return nullptr;
  auto adopted = std::make_shared<FontConfiguration>();
  // Ownership passes here: the FcConfig is destroyed with the last shared_ptr, so the caller must
  // not destroy it as well.
  adopted->config.reset(static_cast<FcConfig*>(fcConfig));
  return adopted;
}

std::string ResolveMonospaceFont(std::string_view family, const FontConfiguration* loaded) {
  // Keeps a configuration loaded here alive until the function returns, since `loaded` only points
  // to it.
  std::shared_ptr<FontConfiguration> own;
  if (loaded == nullptr) {
    own = LoadFontConfiguration();
    loaded = own.get();
  }
  FcConfig* config = loaded->config.get();
  if (!config) return {};
  PatternPtr pattern = MonospacePattern(family);
  if (!pattern) return {};
  // Both substitutions must come before FcFontMatch: the first applies the configuration's rules,
  // such as aliases, and the second fills in what the pattern leaves unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // The text belongs to `match`, so it is copied into the returned string before the pattern is
  // freed.
  return reinterpret_cast<const char*>(file);
}

std::string FallbackMonospaceFont() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

}  // namespace zb
