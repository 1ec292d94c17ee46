#pragma once
// The player-facing control scheme: the categories and actions the keyboard setup screen lists,
// two input slots per action that the player assigns (each with a reverse flag), sensitivities and
// axis pairs, names of inputs, conflict rules and the built-in presets. It reads
// "Scripts\datatables\KeyboardSetup.lua", "Scripts\datatables\ControllerInputNames.lua" and
// "Scripts/datatables/ControlPresets.lua" once, lays the player's assignments over the defaults the
// input setup built (the menu actions' defaults move to slots 4 and up first, leaving 0 to 3 to the
// player), saves them into the profile and preset files and reads them back, and builds the texts
// the setup screens show for inputs.
//
// Stored settings and the tables are outside data: a conflict pair naming no group, a sensitivity
// of an unknown kind and a stored key outside its device are refused where they would be used.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "media/InputActionMap.h"
#include "script/ScriptContext.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ControlCategory {
    struct sSensitivity {
        int32_t kind = 0;
        std::vector<int32_t> actions;
    };
    cStringNoCaseMap<std::vector<int32_t>> actions;
    cStringNoCaseMap<std::array<cInputRef, 2>> inputs;
    cStringNoCaseMap<sSensitivity> sensitivities;
    cStringNoCaseMap<float> sensitivityValues;
    std::vector<cString> entryOrder;
    std::vector<cString> sensitivityOrder;
    std::map<int32_t, std::map<int32_t, float>> baseSensitivities;
    std::vector<std::pair<cString, cString>> axisPairs;
    cStringNoCaseMap<std::array<bool, 2>> reverse;
    std::set<int32_t> min1SensHacks;
};

class cControlSetup : public cSingleton<cControlSetup> {
public:
    // The slot an unset input starts as, and the one an emptied slot becomes.
    static constexpr cInputRef kUnsetSlot{-1, 0, nullptr, 0, false};
    static constexpr cInputRef kEmptySlot{-1, 0, nullptr, -1, false};

    cControlSetup();
    ~cControlSetup() override;

    // Reads the three tables; only the first call does anything.
    void Load();
    bool IsLoaded() const { return loaded; }
    void ApplyToActionMap();
    void ApplyUserSetup();
    bool IsMergedAxisPartner(const cString& category, const cString& action) const;
    bool HasAction(const cString& category, const cString& action) const;

    // Editing (the keyboard setup screen).
    void SetInput(const cString& category, const cString& action, int32_t slot, const cInputRef& input, float value);
    // Empties one slot (no device, code -1, not reversed); its axis partner keeps its own.
    void ClearInput(const cString& category, const cString& action, int32_t slot);
    void SetSensitivity(const cString& category, const cString& name, float value);
    // The current value of a sensitivity (1 when the category has none of that name).
    float GetSensitivity(const cString& category, const cString& name) const;
    // Whether a mouse invert toggle that names the action is set in any category: the views that
    // read the mouse's motion themselves (not through the action's bindings) turn it round then.
    bool IsMouseInverted(int32_t action) const;
    // How much the player's mouse sensitivity scales an action those views read from the mouse's
    // motion: the action's base value for the mouse times the mouse sensitivities that name it, as
    // the action's own bindings get it, without the sign (the invert toggle is the one above); 1
    // when no category knows the action.
    float MouseScale(int32_t action) const;
    bool UsesController(const cString& category) const;
    bool IsAxisPairAction(const cString& category, const cString& action) const;
    void SaveBackup();
    void RestoreBackup();
    bool FindConflict(const cString& category, const cString& action, int32_t slot, cString* text) const;

    // Stored settings.
    void WriteSettings(cPropertySink& writer) const;
    void WritePreset(cPropertySink& writer) const;
    void ReadSettings(cPropertyVisitor& reader);
    void ApplyDefaultPreset();
    // A preset table (built-in or from a preset file): every category and control it names takes
    // its slots (a slot it lacks is cleared) and its sensitivities; the rest keep theirs.
    void ApplyPreset(cPropertyVisitor& reader) { ReadSettings(reader); }
    // The built-in presets in list order ("ControlPresetsOrder" from 1 up to the first nil).
    std::vector<cString> PresetOrder();
    // "ControlPresets"[name] handed to ApplyPreset; false when there is no such table.
    bool ApplyBuiltInPreset(const cString& name);

    // Texts.
    void GetInputName(const cInputRef& input, cString& text) const;
    void GetDeviceInputName(const cInputRef& input, cString& text) const;
    cString GetInputText(const cString& category, const cString& action, int32_t slot) const;
    void GetConfiguredInputTexts(int32_t action, std::vector<cString>& positive, std::vector<cString>& negative) const;

    const ControlCategory* FindCategory(const cString& name) const;
    const std::vector<cString>& CategoryOrder() const { return categoryOrder; }
    bool IsDevInputs() const { return devInputs; }
    bool AreSettingsRead() const { return settingsRead; }
    cScriptContext& PresetsContext() { return presets; }

private:
    void ReadKeyboardSetup(lua_State* state);
    void ReadControllerNames(lua_State* state);
    ControlCategory* FindCategory(const cString& name);

    bool loaded = false;
    bool settingsRead = false;
    cStringNoCaseMap<ControlCategory> categories;
    std::vector<cString> categoryOrder;
    cStringNoCaseMap<cInputRef> inputNames;
    std::vector<std::vector<std::pair<cString, cString>>> conflictGroups;
    std::vector<std::pair<int32_t, int32_t>> conflictLinks;
    bool devInputs = false;
    std::map<int32_t, int32_t> menuActions;
    cStringNoCaseMap<std::map<int32_t, cString>> controllerInputNames;
    cStringNoCaseMap<ControlCategory> backup;
    cScriptContext presets;
};

cControlSetup* GetControlSetup();
// Deletes the control setup when it exists; the next GetControlSetup makes a new one.
void DestroyControlSetup();
// The text of a keyboard key by its DirectInput code ("^." and the system's name), empty when the
// system has no name for it.
cString GetKeyboardKeyName(int32_t dik);
