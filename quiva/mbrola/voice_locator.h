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
// then the "mbrola" folder of `dataRoot` (the layout's, ending in "/"; none
// when empty).
std::vector<std::string> DefaultVoiceFolders(const std::string& dataRoot);

// The data root of the layout around the library's own file (build tree or
// installed prefix, or $ZEMBRA_DATA_ROOT); empty when there is none.
std::string DataRootOfThisLibrary();

}  // namespace zb::mbrola
