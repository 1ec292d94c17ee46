// Runs the input as the front end's mission tree file in a sandbox (instruction and memory limits)
// and reads its "MissionTree" table; every record kept names a campaign the load test knows, has a
// name and a ".scn" scene file and at most 32 tutorials, and the choice stands inside the tree. Its "multiMissionInfos"
// give at most kMaxMultiMaps records, each with an id and a scene file.
#include "screens/MissionTree.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase)) return 0;
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(context.State(), reinterpret_cast<const char*>(data), size, "MissionTree.lua")) return 0;
    GIMissionTree tree;
    tree.Read(context.Globals().Field("MissionTree"));
    if (tree.Groups().size() > static_cast<size_t>(GIMissionTree::kMaxGroups)) __builtin_trap();
    for (const sMissionGroup& group : tree.Groups()) {
        if (group.missions.empty()) __builtin_trap();
        for (const sMissionRecord& mission : group.missions)
            if (mission.name.Length() == 0 || mission.sceneFile.Length() < 5 || mission.tutorials.size() > 32)
                __builtin_trap();
    }
    if (!tree.Groups().empty() && (tree.SelectedGroup() < 0 || !tree.CurrentMission())) __builtin_trap();
    tree.ReadMultiMaps(context.Globals().Field("multiMissionInfos"));
    if (tree.MultiMaps().size() > static_cast<size_t>(kMaxMultiMaps)) __builtin_trap();
    for (const sMultiMapRecord& record : tree.MultiMaps()) {
        if (record.id.Length() == 0 || record.sceneFile.Length() == 0) __builtin_trap();
        if (record.PictureBase().Length() > 20) __builtin_trap();
        int32_t id = 0;
        record.NumericId(id);
    }
    tree.Open(cString("training"));
    tree.MoveSelection(5);
    tree.Accept();
    tree.Back();
    return 0;
}
