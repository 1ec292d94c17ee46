#include "media/ControlSetup.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "media/InputDeviceManager.h"
#include "media/LuaTableWalk.h"
#include "platform/input/DirectInput.h"
#include "script/ScriptTableReader.h"

#include <algorithm>
#include <cmath>

using namespace inputtables;

namespace {

constexpr const char* kPresetsFile = "Scripts/datatables/ControlPresets.lua";
constexpr const char* kKeyboardSetupFile = "Scripts\\datatables\\KeyboardSetup.lua";
constexpr const char* kControllerNamesFile = "Scripts\\datatables\\ControllerInputNames.lua";
// The actions whose defaults move to slots 4 and up.
constexpr int32_t kMenuActions[] = {74, 75, 70, 71, 76, 77, 1};
constexpr int32_t kPlayerSlots = 4;

bool SameName(const cString& a, const cString& b) {
    return a.EqualsNoCaseStr(b);
}

// The device type of a sensitivity kind, -1 for a kind outside 0..4.
int32_t KindDeviceType(int32_t kind) {
    switch (kind) {
    case 0:
        return 0;
    case 1:
    case 3:
        return 1;
    case 2:
    case 4:
        return 2;
    default:
        return -1;
    }
}

float BaseOrOne(const std::map<int32_t, std::map<int32_t, float>>& base, int32_t action, int32_t deviceType) {
    auto a = base.find(action);
    if (a == base.end()) return 1.0f;
    auto d = a->second.find(deviceType);
    return d == a->second.end() || d->second == 0.0f ? 1.0f : d->second;
}

// The player's value of a sensitivity (1 while unset).
float SensitivityValue(const ControlCategory& c, const cString& name) {
    auto value = c.sensitivityValues.find(name);
    return value == c.sensitivityValues.end() ? 1.0f : value->second;
}

// A binding's multiplier scaled by a sensitivity of value v: an action of Min1SensHacks takes
// only values of size 1 or more (a flip or a gain), never a damping.
void ScaleBySensitivity(float& e, float v, const ControlCategory& c, int32_t action) {
    if (v >= 1.0f || v <= -1.0f || !c.min1SensHacks.count(action)) e *= v;
}

cString Text(const std::string& text) {
    return cString(text.c_str());
}

void AxisSuffix(const cInputRef& input, bool reversed, cString& text) {
    if (input.deviceType == 1 && input.key == 10)
        text.Append(reversed ? "|. |^globals.up" : "|. |^globals.down");
    else
        text.Append(reversed ? "|.-" : "|.+");
}

} // namespace

cControlSetup::cControlSetup() {
    Load();
}

cControlSetup::~cControlSetup() {
    presets.Close();
}

ControlCategory* cControlSetup::FindCategory(const cString& name) {
    auto found = categories.find(name);
    return found == categories.end() ? nullptr : &found->second;
}

const ControlCategory* cControlSetup::FindCategory(const cString& name) const {
    auto found = categories.find(name);
    return found == categories.end() ? nullptr : &found->second;
}

void cControlSetup::Load() {
    if (loaded) return;
    loaded = true;
    if (presets.Open(1)) presets.RunFileAll(cString(kPresetsFile), false);
    cScriptContext tables;
    if (!tables.Open(1)) return;
    lua_State* state = tables.State();
    tables.RunFile(cString(kKeyboardSetupFile), false);
    lua_settop(state, 0);
    ReadKeyboardSetup(state);
    lua_settop(state, 0);
    tables.RunFile(cString(kControllerNamesFile), false);
    lua_settop(state, 0);
    ReadControllerNames(state);
    tables.Close();
}

void cControlSetup::ReadKeyboardSetup(lua_State* state) {
    categories.clear();
    categoryOrder.clear();
    lua_getglobal(state, "KeyboardSetup");
    if (!lua_istable(state, -1)) DebugPrintLine("KeyboardSetup.lua: no table KeyboardSetup; skipped");
    ForEachElement(state, -1, [&](int32_t) {
        PushField(state, -1, "Name");
        const cString name = Text(ToText(state, -1));
        lua_pop(state, 1);
        ControlCategory& c = categories[name];
        categoryOrder.push_back(name);
        PushField(state, -1, "Inputs");
        ForEachElement(state, -1, [&](int32_t) {
            if (lua_type(state, -1) == LUA_TSTRING) {
                c.entryOrder.push_back(Text(ToText(state, -1)));
                return;
            }
            PushElement(state, -1, 1);
            const cString action = Text(ToText(state, -1));
            lua_pop(state, 1);
            std::vector<int32_t>& numbers = c.actions[action];
            c.entryOrder.push_back(action);
            c.inputs.try_emplace(action, std::array<cInputRef, 2>{kUnsetSlot, kUnsetSlot});
            c.reverse.try_emplace(action, std::array<bool, 2>{false, false});
            PushElement(state, -1, 2);
            ForEachElement(state, -1, [&](int32_t) { numbers.push_back(ToInt(state, -1)); });
            lua_pop(state, 1);
        });
        lua_pop(state, 1);
        PushField(state, -1, "Sensitivities");
        ForEachElement(state, -1, [&](int32_t) {
            PushElement(state, -1, 1);
            const cString sensitivity = Text(ToText(state, -1));
            PushElement(state, -2, 2);
            const int32_t kind = ToInt(state, -1);
            lua_pop(state, 2);
            if (KindDeviceType(kind) < 0) {
                DebugPrintLine("KeyboardSetup.lua: sensitivity %s has kind %d, not 0..4; ignored", sensitivity.CStr(),
                               kind);
                return;
            }
            if (!c.sensitivities.count(sensitivity)) c.sensitivityOrder.push_back(sensitivity);
            ControlCategory::sSensitivity& s = c.sensitivities[sensitivity];
            s.kind = kind;
            PushElement(state, -1, 3);
            ForEachElement(state, -1, [&](int32_t) { s.actions.push_back(ToInt(state, -1)); });
            lua_pop(state, 1);
            c.sensitivityValues[sensitivity] = 1.0f;
        });
        lua_pop(state, 1);
        PushField(state, -1, "BaseSensitivities");
        ForEachPair(state, -1, [&] {
            const int32_t action = ToInt(state, -2);
            ForEachPair(state, -1, [&] {
                const float x = static_cast<float>(lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0);
                // A configured zero stays apart from a missing entry.
                c.baseSensitivities[action][ToInt(state, -2)] = x == 0.0f ? 1e-8f : x;
            });
        });
        lua_pop(state, 1);
        PushField(state, -1, "AxisPairs");
        ForEachElement(state, -1, [&](int32_t) {
            PushElement(state, -1, 1);
            PushElement(state, -2, 2);
            c.axisPairs.emplace_back(Text(ToText(state, -2)), Text(ToText(state, -1)));
            lua_pop(state, 2);
        });
        lua_pop(state, 1);
        PushField(state, -1, "Min1SensHacks");
        ForEachElement(state, -1, [&](int32_t) { c.min1SensHacks.insert(ToInt(state, -1)); });
        lua_pop(state, 1);
    });
    lua_pop(state, 1);

    lua_getglobal(state, "InputNames");
    ForEachPair(state, -1, [&] {
        cInputRef& input = inputNames[Text(ToText(state, -2))];
        PushElement(state, -1, 1);
        PushElement(state, -2, 2);
        input.deviceType = ToInt(state, -2);
        input.key = ToInt(state, -1);
        lua_pop(state, 2);
    });
    lua_pop(state, 1);

    lua_getglobal(state, "Conflicts");
    PushField(state, -1, "Groups");
    ForEachElement(state, -1, [&](int32_t) {
        conflictGroups.emplace_back();
        ForEachElement(state, -1, [&](int32_t) {
            PushElement(state, -1, 1);
            PushElement(state, -2, 2);
            conflictGroups.back().emplace_back(Text(ToText(state, -2)), Text(ToText(state, -1)));
            lua_pop(state, 2);
        });
    });
    lua_pop(state, 1);
    PushField(state, -1, "Pairs");
    ForEachElement(state, -1, [&](int32_t) {
        PushElement(state, -1, 1);
        PushElement(state, -2, 2);
        const int32_t x = ToInt(state, -2) - 1;
        const int32_t y = ToInt(state, -1) - 1;
        lua_pop(state, 2);
        const int32_t groups = static_cast<int32_t>(conflictGroups.size());
        if (x < 0 || y < 0 || x >= groups || y >= groups) {
            DebugPrintLine("KeyboardSetup.lua: conflict pair {%d, %d} names no group; skipped", x + 1, y + 1);
            return;
        }
        conflictLinks.emplace_back(x, y);
    });
    lua_pop(state, 2);

    lua_getglobal(state, "DEVINPUTS");
    devInputs = lua_isboolean(state, -1) && lua_toboolean(state, -1);
    lua_pop(state, 1);
}

void cControlSetup::ReadControllerNames(lua_State* state) {
    lua_getglobal(state, "ControllerInputNames");
    ForEachPair(state, -1, [&] {
        std::map<int32_t, cString>& names = controllerInputNames[Text(ToText(state, -2))];
        ForEachPair(state, -1, [&] { names[ToInt(state, -2)] = Text(ToText(state, -1)); });
    });
    lua_pop(state, 1);
}

void cControlSetup::ApplyToActionMap() {
    if (devInputs) return;
    cInputActionMap* map = GetInputManager();
    for (int32_t action : kMenuActions)
        menuActions.try_emplace(action, 0);
    for (auto& [action, stored] : menuActions) {
        const int32_t count = map->GetBindingCount(action);
        stored = count;
        std::vector<std::pair<cInputRef, float>> defaults;
        for (int32_t i = 0; i < count; ++i) {
            cInputRef input;
            float mul = 0.0f;
            map->GetBinding(action, i, input, mul);
            defaults.emplace_back(input, mul);
        }
        for (int32_t slot = 0; slot < count + kPlayerSlots; ++slot) {
            if (slot >= kPlayerSlots)
                map->SetBinding(action, slot, defaults[static_cast<size_t>(slot - kPlayerSlots)].first,
                                defaults[static_cast<size_t>(slot - kPlayerSlots)].second);
            else
                map->SetBinding(action, slot, kEmptySlot, 0.0f);
        }
    }
    ApplyUserSetup();
}

void cControlSetup::ApplyUserSetup() {
    cInputActionMap* map = GetInputManager();
    if (devInputs || !settingsRead || !map->IsActionDefined(296)) return;
    for (auto& [categoryName, c] : categories) {
        auto base = c.baseSensitivities;
        for (const auto& [name, sensitivity] : c.sensitivities) {
            const int32_t deviceType = KindDeviceType(sensitivity.kind);
            if (deviceType < 0) continue;
            const float v = SensitivityValue(c, name);
            for (int32_t action : sensitivity.actions) {
                float& e = base[action][deviceType];
                if (e == 0.0f) e = 1.0f;
                ScaleBySensitivity(e, v, c, action);
            }
        }
        for (const auto& [name, numbers] : c.actions) {
            const bool merged = IsMergedAxisPartner(categoryName, name);
            const auto& slots = c.inputs[name];
            const auto& reverse = c.reverse[name];
            for (int32_t m = 0; m < 2; ++m) {
                const cInputRef& s = slots[static_cast<size_t>(m)];
                for (int32_t r : numbers) {
                    float mul = BaseOrOne(base, r, s.deviceType);
                    if (reverse[static_cast<size_t>(m)]) mul = -mul;
                    if (!merged)
                        map->SetBinding(r, m, s, mul);
                    else if (s.IsAxis())
                        map->SetBinding(r, m + 2, kEmptySlot, 0.0f);
                    else
                        map->SetBinding(r, m + 2, s, -mul);
                }
            }
        }
    }
}

bool cControlSetup::IsMergedAxisPartner(const cString& category, const cString& action) const {
    const ControlCategory* c = FindCategory(category);
    if (!c) return false;
    for (const auto& [a, b] : c->axisPairs) {
        if (!SameName(b, action)) continue;
        auto first = c->actions.find(a);
        auto second = c->actions.find(b);
        if (first != c->actions.end() && second != c->actions.end() && first->second == second->second) return true;
    }
    return false;
}

bool cControlSetup::HasAction(const cString& category, const cString& action) const {
    const ControlCategory* c = FindCategory(category);
    return c && c->actions.count(action);
}

void cControlSetup::SetInput(const cString& category, const cString& action, int32_t slot, const cInputRef& input,
                             float value) {
    ControlCategory* c = FindCategory(category);
    if (devInputs || !c || slot < 0 || slot > 1 || !c->inputs.count(action)) return;
    const size_t m = static_cast<size_t>(slot);
    c->inputs[action][m] = input;
    c->reverse[action][m] = value < 0.0f;
    for (const auto& [a, b] : c->axisPairs) {
        const cString* partner = SameName(a, action) ? &b : SameName(b, action) ? &a : nullptr;
        if (!partner || !c->inputs.count(*partner)) continue;
        cInputRef& other = c->inputs[*partner][m];
        if (input.IsAxis()) {
            other = input;
            c->reverse[*partner][m] = value >= 0.0f;
        } else if (other.IsAxis()) {
            other = kEmptySlot;
            c->reverse[*partner][m] = false;
        }
    }
}

void cControlSetup::ClearInput(const cString& category, const cString& action, int32_t slot) {
    ControlCategory* c = FindCategory(category);
    if (devInputs || !c || slot < 0 || slot > 1 || !c->inputs.count(action)) return;
    c->inputs[action][static_cast<size_t>(slot)] = kEmptySlot;
    c->reverse[action][static_cast<size_t>(slot)] = false;
}

float cControlSetup::GetSensitivity(const cString& category, const cString& name) const {
    const ControlCategory* c = FindCategory(category);
    if (!c) return 1.0f;
    auto found = c->sensitivityValues.find(name);
    return found == c->sensitivityValues.end() ? 1.0f : found->second;
}

bool cControlSetup::IsMouseInverted(int32_t action) const {
    for (const auto& [categoryName, c] : categories)
        for (const auto& [name, sensitivity] : c.sensitivities) {
            if (sensitivity.kind != 3) continue;
            if (std::find(sensitivity.actions.begin(), sensitivity.actions.end(), action) == sensitivity.actions.end())
                continue;
            auto value = c.sensitivityValues.find(name);
            if (value != c.sensitivityValues.end() && value->second < 0.0f) return true;
        }
    return false;
}

float cControlSetup::MouseScale(int32_t action) const {
    constexpr int32_t kMouseDevice = 1;
    for (const auto& [categoryName, c] : categories) {
        bool named = c.baseSensitivities.count(action) != 0;
        float e = BaseOrOne(c.baseSensitivities, action, kMouseDevice);
        for (const auto& [name, sensitivity] : c.sensitivities) {
            if (sensitivity.kind != 1) continue;
            if (std::find(sensitivity.actions.begin(), sensitivity.actions.end(), action) == sensitivity.actions.end())
                continue;
            named = true;
            ScaleBySensitivity(e, SensitivityValue(c, name), c, action);
        }
        if (named) return std::fabs(e);
    }
    return 1.0f;
}

void cControlSetup::SetSensitivity(const cString& category, const cString& name, float value) {
    if (ControlCategory* c = FindCategory(category)) c->sensitivityValues[name] = value;
}

bool cControlSetup::UsesController(const cString& category) const {
    const ControlCategory* c = FindCategory(category);
    if (!c) return false;
    for (const auto& [name, slots] : c->inputs)
        for (const cInputRef& s : slots)
            if (s.deviceType == cInputDevice::kController) return true;
    return false;
}

bool cControlSetup::IsAxisPairAction(const cString& category, const cString& action) const {
    const ControlCategory* c = FindCategory(category);
    if (!c) return false;
    return std::any_of(c->axisPairs.begin(), c->axisPairs.end(),
                       [&](const auto& pair) { return SameName(pair.first, action) || SameName(pair.second, action); });
}

void cControlSetup::SaveBackup() {
    for (const auto& [name, c] : categories) {
        ControlCategory& saved = backup[name];
        saved.inputs = c.inputs;
        saved.sensitivityValues = c.sensitivityValues;
        saved.reverse = c.reverse;
    }
}

void cControlSetup::RestoreBackup() {
    for (auto& [name, c] : categories) {
        const ControlCategory& saved = backup[name];
        c.inputs = saved.inputs;
        c.sensitivityValues = saved.sensitivityValues;
        c.reverse = saved.reverse;
    }
}

bool cControlSetup::FindConflict(const cString& category, const cString& action, int32_t slot, cString* text) const {
    if (devInputs) return true;
    const ControlCategory* c = FindCategory(category);
    if (!c || slot < 0 || slot > 1) return false;
    auto inputs = c->inputs.find(action);
    if (inputs == c->inputs.end()) return false;
    const cInputRef& s = inputs->second[static_cast<size_t>(slot)];
    if (s.deviceType == -1) return false;
    const bool r = c->reverse.at(action)[static_cast<size_t>(slot)];
    int32_t g = -1;
    for (size_t i = 0; i < conflictGroups.size() && g < 0; ++i)
        for (const auto& [c2, n2] : conflictGroups[i])
            if (SameName(c2, category) && SameName(n2, action)) g = static_cast<int32_t>(i);
    if (g < 0) return false;
    std::vector<int32_t> groups{g};
    for (const auto& [x, y] : conflictLinks) {
        if (x == g)
            groups.push_back(y);
        else if (y == g)
            groups.push_back(x);
    }
    const bool axisPair = IsAxisPairAction(category, action);
    for (int32_t group : groups) {
        for (const auto& [c2, n2] : conflictGroups[static_cast<size_t>(group)]) {
            const ControlCategory* other = FindCategory(c2);
            if (!other || !other->inputs.count(n2)) continue;
            const bool sameCategory = SameName(c2, category);
            const bool sameAction = SameName(n2, action);
            bool partner = false;
            if (axisPair && sameCategory)
                for (const auto& [a, b] : c->axisPairs)
                    if ((SameName(a, action) && SameName(b, n2)) || (SameName(b, action) && SameName(a, n2)))
                        partner = true;
            for (int32_t j = 0; j < 2; ++j) {
                const cInputRef& s2 = other->inputs.at(n2)[static_cast<size_t>(j)];
                if (s2.deviceType == -1) continue;
                if (j == slot && ((sameCategory && sameAction) || (partner && s2.IsAxis()))) continue;
                if (s2.deviceType == s.deviceType && s2.deviceIdx == s.deviceIdx && s2.key == s.key &&
                    other->reverse.at(n2)[static_cast<size_t>(j)] == r) {
                    if (text) {
                        *text = n2;
                        text->Append("|. (|");
                        text->Append(c2);
                        text->Append("|.)|");
                    }
                    return true;
                }
            }
        }
    }
    return false;
}

void cControlSetup::WriteSettings(cPropertySink& writer) const {
    for (const auto& [name, c] : categories) {
        writer.BeginTable(name.CStr());
        writer.BeginTable("inputSettings");
        for (const auto& [action, slots] : c.inputs) {
            writer.BeginTable(action.CStr());
            for (int32_t i = 0; i < 2; ++i) {
                const cInputRef& s = slots[static_cast<size_t>(i)];
                if (s.deviceType == -1) continue;
                writer.BeginTable(cPropertyKey::Index(i));
                writer.WriteField("deviceType", cTypedValue::Int(s.deviceType));
                writer.WriteField("deviceIdx", cTypedValue::Int(s.deviceIdx));
                writer.WriteField("key", cTypedValue::Int(s.key));
                if (s.slider) writer.WriteField("slider", cTypedValue::Bool(true));
                if (c.reverse.at(action)[static_cast<size_t>(i)]) writer.WriteField("reverse", cTypedValue::Bool(true));
                writer.EndTable();
            }
            writer.EndTable();
        }
        writer.EndTable();
        writer.BeginTable("sensitivitySettings");
        for (const auto& [sensitivity, value] : c.sensitivityValues)
            writer.WriteField(sensitivity.CStr(), cTypedValue::Float(value));
        writer.EndTable();
        writer.EndTable();
    }
}

void cControlSetup::WritePreset(cPropertySink& writer) const {
    writer.BeginTable("Preset");
    WriteSettings(writer);
    writer.EndTable();
}

void cControlSetup::ReadSettings(cPropertyVisitor& reader) {
    settingsRead = true;
    for (auto& [name, c] : categories) {
        if (!reader.HasField(name.CStr())) continue;
        reader.EnterTable(name.CStr());
        // A stored category lacking one of its two tables reads the other alone.
        if (reader.HasField("inputSettings")) {
            reader.EnterTable("inputSettings");
            for (auto& [action, slots] : c.inputs) {
                if (!reader.HasField(action.CStr())) continue;
                reader.EnterTable(action.CStr());
                for (int32_t i = 0; i < 2; ++i) {
                    cInputRef& s = slots[static_cast<size_t>(i)];
                    if (!reader.HasField(cPropertyKey::Index(i))) {
                        s = kEmptySlot;
                        continue;
                    }
                    reader.EnterTable(cPropertyKey::Index(i));
                    reader.Read("deviceType", cTypedRef::Int(&s.deviceType));
                    reader.Read("deviceIdx", cTypedRef::Int(&s.deviceIdx));
                    reader.Read("key", cTypedRef::Int(&s.key));
                    reader.ReadOr("slider", cTypedRef::Bool(&s.slider), cTypedValue::Bool(false));
                    bool reversed = false;
                    reader.ReadOr("reverse", cTypedRef::Bool(&reversed), cTypedValue::Bool(false));
                    c.reverse[action][static_cast<size_t>(i)] = reversed;
                    reader.LeaveTable();
                }
                reader.LeaveTable();
            }
            reader.LeaveTable();
        }
        if (reader.HasField("sensitivitySettings")) {
            reader.EnterTable("sensitivitySettings");
            for (auto& [sensitivity, value] : c.sensitivityValues)
                if (reader.HasField(sensitivity.CStr())) reader.Read(sensitivity.CStr(), cTypedRef::Float(&value));
            reader.LeaveTable();
        }
        reader.LeaveTable();
    }
    ApplyUserSetup();
}

void cControlSetup::ApplyDefaultPreset() {
    if (!presets.State()) return;
    cScriptValue globals = presets.Globals();
    const cScriptValue name = globals.Field("DefaultPreset");
    if (!name.IsString()) return;
    const cScriptValue preset = globals.Field("ControlPresets").Field(name.ToString());
    if (!preset.IsTable()) return;
    cScriptTableVisitor reader(preset);
    ReadSettings(reader);
}

std::vector<cString> cControlSetup::PresetOrder() {
    std::vector<cString> names;
    if (!presets.State()) return names;
    const cScriptValue order = presets.Globals().Field("ControlPresetsOrder");
    if (!order.IsTable()) return names;
    for (int32_t i = 1;; ++i) {
        const cScriptValue name = order.Index(i);
        if (name.IsNil()) break;
        if (name.IsString()) names.emplace_back(name.ToString());
    }
    return names;
}

bool cControlSetup::ApplyBuiltInPreset(const cString& name) {
    if (!presets.State() || name.Length() == 0) return false;
    const cScriptValue preset = presets.Globals().Field("ControlPresets").Field(name.CStr());
    if (!preset.IsTable()) return false;
    cScriptTableVisitor reader(preset);
    ApplyPreset(reader);
    return true;
}

void cControlSetup::GetDeviceInputName(const cInputRef& input, cString& text) const {
    if (input.deviceType != cInputDevice::kController) return;
    const cInputDeviceManager* manager = cInputDeviceManager::Instance();
    const cInputDevice* device = manager ? manager->GetAssignedDevice(2, input.deviceIdx) : nullptr;
    if (device) text = Text(device->GetKeyName(input.key));
}

void cControlSetup::GetInputName(const cInputRef& input, cString& text) const {
    if (input.deviceIdx > 0) {
        text.Append(".");
        text.AppendInt(input.deviceIdx + 1);
        text.Append("#|");
    }
    if (input.deviceType == cInputDevice::kController) {
        const cInputDeviceManager* manager = cInputDeviceManager::Instance();
        if (const cInputDevice* device = manager ? manager->GetAssignedDevice(2, input.deviceIdx) : nullptr) {
            auto names = controllerInputNames.find(Text(device->GetName()));
            if (names != controllerInputNames.end() && names->second.count(input.key))
                text.Append(names->second.at(input.key));
            else
                text.Append(Text(device->GetKeyName(input.key)));
            return;
        }
    }
    if (input.deviceType == cInputDevice::kKeyboard) text.Append(GetKeyboardKeyName(input.key));
    for (const auto& [key, named] : inputNames)
        if (named.deviceType == input.deviceType && named.key == input.key) text.Append(key);
}

cString cControlSetup::GetInputText(const cString& category, const cString& action, int32_t slot) const {
    if (devInputs) return cString("(DEVINPUTS)");
    const ControlCategory* c = FindCategory(category);
    if (!c || slot < 0 || slot > 1 || !c->inputs.count(action)) return cString("FE_pc.cs_na");
    const cInputRef& s = c->inputs.at(action)[static_cast<size_t>(slot)];
    if (s.deviceType == -1) return cString("FE_pc.cs_na");
    cString text;
    GetInputName(s, text);
    if (s.IsAxis()) AxisSuffix(s, c->reverse.at(action)[static_cast<size_t>(slot)], text);
    return text.Length() == 0 ? cString("FE_pc.cs_unknown") : text;
}

void cControlSetup::GetConfiguredInputTexts(int32_t action, std::vector<cString>& positive,
                                            std::vector<cString>& negative) const {
    const cInputActionMap* map = GetInputManager();
    for (int32_t slot : {0, 2, 1, 3}) {
        cInputRef input;
        float mul = 0.0f;
        map->GetBinding(action, slot, input, mul);
        if (input.deviceType == -1) continue;
        cString name;
        GetInputName(input, name);
        if (!input.IsAxis()) {
            (mul < 0.0f ? negative : positive).push_back(name);
            continue;
        }
        cString reversed = name;
        AxisSuffix(input, true, reversed);
        cString normal = name;
        AxisSuffix(input, false, normal);
        positive.push_back(mul < 0.0f ? reversed : normal);
        negative.push_back(mul < 0.0f ? normal : reversed);
    }
}

cControlSetup* GetControlSetup() {
    return cControlSetup::GetOrCreate();
}

void DestroyControlSetup() {
    if (!cControlSetup::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cControlSetup::Instance();
}

cString GetKeyboardKeyName(int32_t dik) {
    if (dik == 14) {
        // Where Enter is called INVIO, Backspace is INDIETRO.
        if (GetKeyboardKeyName(28).EqualsNoCase("^.INVIO")) return cString("^.INDIETRO");
    }
    struct sSpecial {
        int32_t dik;
        int32_t scan;
        bool extended;
    };
    static constexpr sSpecial kSpecial[] = {
        {200, 72, true},  {208, 80, true}, {203, 75, true}, {205, 77, true}, {183, 55, true},
        {197, 69, false}, {219, 91, true}, {220, 92, true}, {184, 56, true}, {157, 29, true},
        {210, 82, true},  {199, 71, true}, {201, 73, true}, {211, 83, true}, {207, 79, true},
        {209, 81, true},  {69, 69, true},  {181, 53, true}, {156, 28, true}, {221, 93, true},
    };
    int32_t scan = dik & 0xFF;
    bool extended = false;
    for (const sSpecial& special : kSpecial) {
        if (special.dik == dik) {
            scan = special.scan;
            extended = special.extended;
        }
    }
    int32_t argument = (scan << 16) | 1;
    if (extended) argument |= 1 << 24;
    if (dik == 184) argument |= 1 << 29;
    char name[256] = {};
    if (platform::GetKeyNameTextA(argument, name, sizeof(name)) == 0 || name[0] == 0) return cString();
    cString text("^.");
    text.Append(name);
    return text;
}
