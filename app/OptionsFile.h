#pragma once
// The storage of the options object (g_Options): "options.txt" in the user's folder with the
// machine's graphics settings and the language, the profile's "Options" table with the player's
// options, and the language table read from the language files. It keeps no data of its own.
//
// "options.txt" is a key, a blank and the value on each line ("Resolution 1024 768"); the keys are
// matched without regard to case and an unknown token is skipped. What the file says is then
// corrected against the device: a resolution it does not offer gives 640 x 480, and shader model,
// detail levels and antialiasing are held to what it offers.
#include "core/String.h"

#include <cstdint>

class cPropertySink;

class MOptionsFile {
public:
    // Only this much of "options.txt" is read; the rest of a larger file is ignored.
    static constexpr int32_t kMaxFileSize = 64 * 1024;
    // Language files "lockit/<name>.lng" accepted outside the automation mode.
    static constexpr const char* kAcceptedLanguageFiles[] = {"lockit/english.lng", "lockit/french.lng",
                                                             "lockit/italian.lng", "lockit/german.lng",
                                                             "lockit/spanish.lng", "lockit/englishauthentic.lng"};

    // Read and Write of "options.txt" in the user's folder (MOptions::GetFilePath).
    static void Read();
    static bool Write();
    // Reads the file at path into g_Options and corrects the values against the renderer. A file
    // that cannot be opened is missing: full screen at the desktop's size, the language from the
    // settings store's "language", and the file is written.
    static void Read(const cString& path);
    // Writes the options to the file at path through a temporary file renamed over it; false, with
    // a message on stderr and the old file untouched, when that fails.
    static bool Write(const cString& path);
    // The first start's choice by the renderer (see cSoftwareRendererSettings), once the graphics
    // device exists: the GL renderer string is known only then, after Read. Only a start whose Read
    // found no file chooses; a choice of the lowest settings is written to the file at path.
    static void ChooseForDevice();
    static void ChooseForDevice(const cString& path);
    // Writes "options.txt", then the "Options" table into the sink.
    static void WriteProfileOptions(cPropertySink& sink);
    // Fills the language table from "lockit/*.lng", once; while an automated run is active every
    // language file is taken, else only the accepted names.
    static void LoadLanguages();
};
