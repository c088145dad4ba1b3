#pragma once
// Where our library finds a database from the text given to init_MBR.
#include <string>
#include <vector>

namespace zb::mbrola {

// True when the file begins as MBROLA's own databases do ("MBROLA").
bool IsMbrolaVoiceFile(const std::string& path);

// The file to load for `database`: the argument itself when it is an
// existing file other than an MBROLA voice; otherwise (a bare name, or an
// installed MBROLA voice we cannot read) its last path component names one of our
// generated voices, looked for as <folder>/<name>/<name> in each folder of
// `voiceFolders`, in order. Empty when none exists.
std::string ResolveDatabase(const std::string& database, const std::vector<std::string>& voiceFolders);

// The folders of our generated voices, in search order: $ZEMBRA_MBROLA_VOICES,
// $ZEMBRA_DATA_ROOT/mbrola, the build tree's data folder, and the data folder
// beside the library's own file (<library folder>/../../data/mbrola).
std::vector<std::string> DefaultVoiceFolders();

}  // namespace zb::mbrola
