#pragma once
// The player's control preset files: "Presets/<name>.preset", a 15-byte header ("CONTROL_PRESET"
// and the byte 1) followed by the scrambled Lua text of one table "Preset" in the form the control
// setup writes its settings. Files come from other players as readily as from this one, so a
// preset is never run as a script of the game: its text runs in the saved-text sandbox (base
// functions only, an instruction budget and a memory cap) and only the table "Preset" is taken
// across, as data, into the control setup. Names are letters, digits and blanks only, so a name
// can never reach outside the folder.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cControlSetup;

class cControlPresetFiles {
public:
    static constexpr const char* kFolder = "Presets";
    static constexpr const char* kExtension = ".preset";
    static constexpr const char* kPathFormat = "Presets/%s.preset";
    static constexpr const char kHeader[] = "CONTROL_PRESET\x01";
    static constexpr size_t kHeaderSize = 15;
    // The longest path a chosen name may form.
    static constexpr int32_t kMaxPathLength = 255;
    // Larger files are refused unread: a preset of every control of the game is a few kilobytes.
    static constexpr uint32_t kMaxFileSize = 256u * 1024u;
    // The sandbox's limits for one preset.
    static constexpr int64_t kInstructionLimit = 2000000;
    static constexpr size_t kMemoryLimit = 8u * 1024u * 1024u;

    // Whether the name is made only of ASCII letters, digits and blanks (and is not empty).
    static bool IsPresetName(const cString& name);
    // "Presets/<name>.preset", or empty when the name is no preset name or the path grows too long.
    static cString PathOf(const cString& name);
    // The name of a listed path: the first 8 characters and the first ".preset" dropped.
    static cString NameOfPath(const cString& path);
    // Whether the file opens and starts with the 15 header bytes.
    static bool HasHeader(const cString& path);
    // The names of the preset files that are listed, in the file system's order: at most room of
    // them, each with a preset name and the header.
    static std::vector<cString> List(int32_t room);

    // Runs the file in the sandbox and hands its "Preset" table to the setup. False (the setup
    // unchanged) when the file is missing, too large, lacks the header, fails to run or defines no
    // table "Preset"; why is in ErrorText.
    bool Apply(const cString& path, cControlSetup& setup);
    const cString& ErrorText() const { return errorText; }

private:
    cString errorText;
};
