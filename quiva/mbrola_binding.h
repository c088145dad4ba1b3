// The MBROLA synthesiser as the Quiva engine reaches it: a shared library
// with 23 plain C entry points, loaded at run time. The engine hands it
// phoneme lines and reads back signed 16-bit samples at 16 000 Hz.
#pragma once

#include <string>

extern "C" {
// Opaque types of the entry points the engine never calls.
typedef struct MbrolaPhone MbrolaPhone;
typedef struct MbrolaParser MbrolaParser;
}

// Audio sample types of readtype_MBR.
enum MbrolaAudioType { kMbrolaLin16 = 0, kMbrolaLin8 = 1, kMbrolaUlaw = 2, kMbrolaAlaw = 3 };

// The library handle and one slot per entry point, in the order they are
// resolved. All 23 must resolve for the library to be accepted;
// resetError_MBR is optional (the published library exports it, a user's
// build may not), and the two zembra_ entry points are those of our library
// that runs another in a helper process.
struct MbrolaLibrary {
  void* handle = nullptr;

  int (*init_MBR)(char* dbPath) = nullptr;
  int (*init_rename_MBR)(char* dbPath, char* renaming, char* cloning) = nullptr;
  int (*write_MBR)(char* lines) = nullptr;
  int (*flush_MBR)() = nullptr;
  int (*read_MBR)(short* buffer, int sampleCount) = nullptr;
  int (*readtype_MBR)(void* buffer, int sampleCount, int audioType) = nullptr;
  void (*close_MBR)() = nullptr;
  int (*reset_MBR)() = nullptr;
  int (*lastError_MBR)() = nullptr;
  int (*lastErrorStr_MBR)(char* buffer, int length) = nullptr;
  void (*setNoError_MBR)(int noError) = nullptr;
  int (*getNoError_MBR)() = nullptr;
  void (*setFreq_MBR)(int frequency) = nullptr;
  int (*getFreq_MBR)() = nullptr;
  void (*setVolumeRatio_MBR)(float ratio) = nullptr;
  float (*getVolumeRatio_MBR)() = nullptr;
  int (*getVersion_MBR)(char* buffer, int length) = nullptr;
  int (*getDatabaseInfo_MBR)(char* buffer, int length, int index) = nullptr;
  void (*setParser_MBR)(MbrolaParser* parser) = nullptr;
  MbrolaPhone* (*init_Phone)(char* name, float lengthMs) = nullptr;
  void (*reset_Phone)(MbrolaPhone* phone) = nullptr;
  void (*close_Phone)(MbrolaPhone* phone) = nullptr;
  void (*appendf0_Phone)(MbrolaPhone* phone, float position, float f0) = nullptr;

  void (*resetError_MBR)() = nullptr;
  // Names the helper program and the library it is to run; 1 once the
  // helper has loaded that library with every entry point.
  int (*zembra_isolate_MBR)(const char* helperProgram, const char* library) = nullptr;
  // How many times the helper crashed, hung or never ended a text.
  int (*zembra_failures_MBR)() = nullptr;

  bool Loaded() const { return handle != nullptr; }
};

// Where LoadMbrola looks, in order: the library named in ZEMBRA.INI
// ([QUIVATTS] BIBLIOTECA), the bridge to an installed `mbrola` program when
// the database is an installed MBROLA voice, and last our own synthesiser.
// A configured library is never loaded into this process: our isolating
// library runs it in a helper process (zembra-mbrola-host), so that a crash,
// a hang or a text without end costs the text and not the program.
struct MbrolaSearch {
  std::string configuredLibrary;  // [QUIVATTS] BIBLIOTECA, may be empty
  std::string databasePath;       // the database the engine will open
  // Folder of our two libraries (libzembra-mbrola.so and the bridge), the
  // layout's; empty: the dynamic loader's own search.
  std::string libraryFolder;
  // Folders searched for the `mbrola` program; empty: $PATH.
  std::string programPath;
  // The helper that runs a configured library; empty: $ZEMBRA_MBROLA_HOST,
  // else the one in `libraryFolder`.
  std::string hostProgram;
};

// Loads and resolves the library; false (and nothing held) when no library
// is found or an entry point is missing.
bool LoadMbrola(MbrolaLibrary& library, const MbrolaSearch& search);

// Releases the library and forgets every slot.
void UnloadMbrola(MbrolaLibrary& library);
