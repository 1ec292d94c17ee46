#include "media/InputSetup.h"

#include "core/DebugLog.h"
#include "media/ControlSetup.h"
#include "media/LuaTableWalk.h"
#include "media/PlayerSettings.h"

#include <algorithm>

using namespace inputtables;

namespace {

constexpr const char* kInputsFile = "Scripts\\datatables\\Inputs.lua";

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Pushes the global, logging when a required one is missing; false then (nothing pushed).
bool PushRequired(lua_State* state, int index, const char* name, const char* where) {
    if (index == 0)
        lua_getglobal(state, name);
    else
        PushField(state, index, name);
    if (lua_istable(state, -1)) return true;
    lua_pop(state, 1);
    DebugPrintLine("Inputs.lua: %s lacks the table %s; skipped", where, name);
    return false;
}

} // namespace

void cInputSetup::Reset() {
    cInputActionMap* map = GetInputManager();
    for (int32_t action = 0; action < kActionCount; ++action)
        if (map->IsActionDefined(action)) map->ClearAction(action);
    swapStickPairs.clear();
    swapStickGeneral.clear();
    swapStickMap.clear();
    invertCameraY.clear();
    invertPlaneY.clear();
}

cInputRef cInputSetup::ReadPressInput(lua_State* state, int index, bool swap) const {
    cInputRef input;
    PushElement(state, index, 1);
    input.deviceType = ToInt(state, -1);
    PushElement(state, index - 1, 2);
    input.key = ToInt(state, -1);
    PushElement(state, index - 2, 3);
    input.deviceIdx = lua_isnil(state, -1) ? 0 : ToInt(state, -1);
    lua_pop(state, 3);
    if (xboxCompatibility && (swapSticks || swapMapSticks) && swap) {
        for (const auto& [a, b] : swapStickPairs) {
            if (a == input.key) {
                input.key = b;
                break;
            }
            if (b == input.key) {
                input.key = a;
                break;
            }
        }
    }
    return input;
}

void cInputSetup::ReadModifiers(lua_State* state) {
    if (!PushRequired(state, 0, "InputModifiers", "the file")) return;
    if (PushRequired(state, -1, "SwapStickPairs", "InputModifiers")) {
        ForEachPair(state, -1, [&] {
            PushElement(state, -1, 1);
            PushElement(state, -2, 2);
            swapStickPairs.push_back({ToInt(state, -2), ToInt(state, -1)});
            lua_pop(state, 2);
        });
        lua_pop(state, 1);
    }
    const std::pair<const char*, std::vector<int32_t>*> lists[] = {{"SwapStickGeneral", &swapStickGeneral},
                                                                   {"SwapStickMap", &swapStickMap},
                                                                   {"InvertCameraY", &invertCameraY},
                                                                   {"InvertPlaneY", &invertPlaneY}};
    for (const auto& [name, list] : lists) {
        if (!PushRequired(state, -1, name, "InputModifiers")) continue;
        ForEachPair(state, -1, [&, list = list] { list->push_back(ToInt(state, -1)); });
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

void cInputSetup::ReadAction(lua_State* state, int32_t action) {
    cInputActionMap* map = GetInputManager();
    std::vector<int32_t> groups;
    if (PushRequired(state, -1, "groups", "an action")) {
        ForEachPair(state, -1, [&] { groups.push_back(ToInt(state, -1)); });
        lua_pop(state, 1);
    }
    PushField(state, -1, "helper");
    const bool helper = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    if (!map->DefineAction(action, groups, helper)) return;

    bool swap = false;
    if (swapSticks && Contains(swapStickGeneral, action))
        swap = true;
    else if (swapMapSticks && Contains(swapStickMap, action))
        swap = true;

    if (!PushRequired(state, -1, "inputs", "an action")) return;
    ForEachElement(state, -1, [&](int32_t) {
        if (!lua_istable(state, -1)) return;
        if (!PushRequired(state, -1, "press", "a binding")) return;
        const cInputRef press = ReadPressInput(state, -1, swap);
        lua_pop(state, 1);
        std::vector<cInputRef> lists[2];
        const char* names[2] = {"and", "not"};
        for (int list = 0; list < 2; ++list) {
            PushField(state, -1, names[list]);
            ForEachPair(state, -1, [&] { lists[list].push_back(ReadPressInput(state, -1, swap)); });
            lua_pop(state, 1);
        }
        PushField(state, -1, "mul");
        float mul = lua_isnumber(state, -1) ? static_cast<float>(lua_tonumber(state, -1)) : 1.0f;
        lua_pop(state, 1);
        if (invertCamera && Contains(invertCameraY, action)) mul = -mul;
        if (invertPlane && Contains(invertPlaneY, action)) mul = -mul;
        map->AddBinding(action, press, lists[0], lists[1], mul);
    });
    lua_pop(state, 1);
}

void cInputSetup::Load() {
    xboxCompatibility = sPlayerSettings::Current().XboxCompatibilityMode;
    Reset();
    if (!stateOpen && !context.Open(1)) return;
    lua_State* state = context.State();
    const int top = lua_gettop(state);
    context.DoString(xboxCompatibility ? "X360COMP=true" : "X360COMP=false");
    lua_settop(state, top);
    context.RunFileAll(cString(kInputsFile), false);
    lua_settop(state, top);
    stateOpen = true;
    if (swapStickPairs.empty()) ReadModifiers(state);
    if (PushRequired(state, 0, "Inputs", "the file")) {
        ForEachPair(state, -1, [&] {
            if (!lua_isnumber(state, -2) || !lua_istable(state, -1)) return;
            const double number = lua_tonumber(state, -2);
            if (!(number >= 0.0 && number < cInputActionMap::kMaxActions)) {
                DebugPrintLine("Inputs.lua: action %g is outside 0..%d; skipped", number,
                               cInputActionMap::kMaxActions - 1);
                return;
            }
            ReadAction(state, static_cast<int32_t>(number));
        });
        lua_pop(state, 1);
    }
    lua_settop(state, top);
    cInputActionMap* map = GetInputManager();
    map->DefineAction(kLoadedMarkAction, {kLoadedMarkGroup}, false);
    map->ResolveBindings();
    map->Update(0.0f);
    if (!xboxCompatibility) GetControlSetup()->ApplyToActionMap();
    loaded = true;
}

void cInputSetup::SetOptions(bool swap, bool invertCameraPitch, bool invertPlanePitch, bool swapMap) {
    if (swap == swapSticks && invertCameraPitch == invertCamera && invertPlanePitch == invertPlane &&
        swapMap == swapMapSticks)
        return;
    swapSticks = swap;
    invertCamera = invertCameraPitch;
    invertPlane = invertPlanePitch;
    swapMapSticks = swapMap;
    if (loaded) {
        Reset();
        Load();
    }
}

namespace {

cActionTriggerSource* triggerSource = nullptr;

bool Triggered(int32_t action) {
    return triggerSource ? triggerSource->IsActionTriggered(action) : InputIsActionDown(action);
}

} // namespace

cActionTriggerSource* cActionTriggerSource::Current() {
    return triggerSource;
}

void cActionTriggerSource::SetCurrent(cActionTriggerSource* source) {
    triggerSource = source;
}

bool MenuConfirmPressed() {
    return InputIsActionDown(85);
}

bool MenuConfirmTriggered() {
    return Triggered(85);
}

void MenuListNavigation(int32_t variant, bool& up, bool& down, bool& accept) {
    static constexpr int32_t kLists[4][2] = {{70, 71}, {76, 77}, {241, 242}, {243, 244}};
    const int32_t* list = kLists[variant >= 0 && variant < 4 ? variant : 0];
    up = Triggered(list[0]);
    down = Triggered(list[1]);
    accept = Triggered(74);
}
