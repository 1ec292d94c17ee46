#pragma once
// Mission checkpoints. A mission script stores its progress with SaveCheckpoint(table) and takes
// it back after a restart with LoadCheckpoint(). The tables live in the global table ZKT_Chk_Save
// of the game's script state, one per mission key, each with a header of five "__" keys (the
// difficulty, the class substitution in force and the play time); the profile keeps the headers,
// and the whole table is kept as Lua table text in the "game" file of the save folder under the
// profile's storage name, the running mission first. Nothing is stored while no user is signed in.
//
// The tables copied here are the mission script's, and the stored ones come from the player's
// files: every copy and every text written is bounded in depth and in size, so a table that holds
// itself, or a file built to nest or share tables without end, yields a cut-down copy and never a
// crash or a hang.
#include "core/Singleton.h"

#include <cstdint>

class cPropertySink;
class cScriptFrame;
class cScriptValue;
class MPlayerProfile;

class MCheckpoint : public cSingleton<MCheckpoint> {
public:
    static constexpr const char* kTableName = "ZKT_Chk_Save";
    static constexpr const char* kDifficultyKey = "__difficulty";
    static constexpr const char* kUnlockFromKey = "__unlockFrom";
    static constexpr const char* kUnlockToKey = "__unlockTo";
    static constexpr const char* kUnlockNameKey = "__unlockName";
    static constexpr const char* kPlayTimeKey = "__playTime";
    // The name shown for a replacing class that cannot be had.
    static constexpr const char* kUnknownClassName = "globals.unknown";
    // Tables nested deeper below a mission's table are left out: the stored text must stay within
    // what the saved-text runner accepts.
    static constexpr int32_t kMaxDepth = 190;
    // The most entries one copy or one text takes.
    static constexpr int32_t kMaxEntries = 100000;

    MCheckpoint() = default;
    ~MCheckpoint() override = default;

    // SaveCheckpoint: keeps the table as the running mission's checkpoint and writes it, through a
    // save of the "game" file when a user is signed in. False, doing nothing, when the argument is
    // not a table or there is no game script state.
    bool Save(const cScriptValue& table);
    // Puts the running mission's entry (header and a copy of the table last saved) into
    // ZKT_Chk_Save and the profile, and writes the file when the save data waits for its text.
    void Write();
    // LoadCheckpoint: pushes a copy of the running mission's checkpoint (header keys included) and
    // restores the play time from it, or pushes nil.
    void Load(const cScriptFrame& frame);
    // Rebuilds ZKT_Chk_Save and the profile's headers from the stored file; the profile reader runs
    // it last, as it replaces the save data's script state.
    void ReadHeader(MPlayerProfile& profile);
    // Forgets the running mission's checkpoint in the script state, in the profile and, when the
    // file exists and the save data is idle, in the stored file.
    void Clear(MPlayerProfile& profile);
    // The text of ZKT_Chk_Save without the running mission's table, into the waiting save.
    void WriteAllExceptCurrent();

    // target[key] = a copy of value: a number key truncated to an integer, an integral number as an
    // integer, a table copied entry by entry; other keys and values are skipped.
    static void CopyEntry(const cScriptValue& target, const cScriptValue& key, const cScriptValue& value);
    // One entry as text: a number key as an index, a text as a name, any other key as the index 0;
    // booleans, numbers (integral ones as integers), texts and tables; other values write nothing.
    static void WriteEntry(cPropertySink& writer, const cScriptValue& key, const cScriptValue& value);

private:
    bool hasData = false;
};

// The checkpoints, created on first use.
MCheckpoint* GetCheckpointSave();
