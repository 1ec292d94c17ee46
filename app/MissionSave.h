#pragma once
// Saves a running mission and brings it back. The save is Lua text in the save data's "game" file:
// the global _savedata (mission identity, score, the entities' states, in fixed order) followed by
// the mission's script tables Mission, MissionGlobals, MessageSender and thisTable, encoded as
// plain trees (SaveTree). A restore runs that text through the saved-text runner, copies the
// globals it defined into the game's script state and takes them apart in steps that the mission
// load calls in order: BeginRestore (mission and scene), RestoreHierarchy (once the entities are
// built), FinishRestore (once the mission script has defined its functions again).
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "script/WaitForSaveData.h"

#include <cstdint>

struct lua_State;
class SEntity;

class MMissionSave {
public:
    // A name held by more than one living entity.
    static constexpr int32_t kAmbiguousName = -1;

    void Init() {}

    // Appends the whole save text to the save data waiting for it, then waits for the save data.
    // Nothing is written when the save data's last request failed.
    void Save();
    // Appends one global assignment: a table as "name =\n" and its table text, anything else as
    // "name = value\n".
    static void WriteGlobal(lua_State* L, const char* name);

    // Run on every mission load: the saved script globals start as nil.
    void ResetMissionGlobals();
    // Loads the "game" file of the profile's slot and waits, then calls step.
    void LoadAndWait(tSaveDataStep step);
    // Copies the globals of the loaded save text into the game's script state, takes the mission
    // id and selects the saved scene, then builds the name table. False, with nothing applied, when
    // there is no loaded save text or it holds no _savedata table.
    bool BeginRestore();
    void BuildNameTable();
    // Named entities keep the ids their scene gives them: always 0.
    uint16_t FindSavedId(cString name) const { return 0; }
    // Places every saved entity under its saved parent at its saved local frame, in key order.
    void RestoreHierarchy();
    void RestoreEntityFrame(SEntity* entity, int32_t key);
    // Reads the score and takes its difficulty as the game's, restarts the world time (these also
    // without a script state), restores the script tables and drops _savedata.
    void FinishRestore();

    const cStringNoCaseMap<int32_t>& NameTable() const { return names; }

    static bool IsUnsavedEntityKind(int32_t kind);
    static bool IsStaticSceneClassName(const char* name);
    static const char* GetSaveDataTableName() { return "_savedata"; }
    static const char* GetSavedEntitiesTableName() { return "_entities"; }
    static const char* GetScoringTableName() { return "scoring"; }

private:
    cStringNoCaseMap<int32_t> names;
};
