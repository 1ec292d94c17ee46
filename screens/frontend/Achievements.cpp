#include "screens/frontend/Achievements.h"

#include "gui/elements/GuiIcon.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

namespace {

// A text of an item: a text or a number gives its text, anything else is empty.
cString TextOf(const cScriptValue& value) {
    cString text;
    if (value.IsString() || value.IsNumber()) value.ToStringOr(text, "");
    return text;
}

// Each item of groups 1 to count of a library table, with its group's index.
template <class F> void ForEachItem(const cScriptValue& table, int32_t count, F&& read) {
    for (int32_t g = 1; table.IsTable() && g <= count; ++g) {
        const cScriptValue group = table.Index(g);
        if (!group.IsTable()) continue;
        // A table that answers every index (a metatable) ends at the cap instead of looping on.
        for (int32_t i = 1; i <= GIAchievements::kMaxItems; ++i) {
            const cScriptValue item = group.Index(i);
            if (item.IsNil() || item.IsInvalid()) break;
            if (item.IsTable()) read(item, g - 1);
        }
    }
}

// Runs a library file in a private state with the base and table libraries and hands its table on.
template <class F> void RunLibrary(const char* file, const char* tableName, F&& read) {
    cScriptContext context;
    if (context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) {
        context.RunFileAll(cString(file), false);
        read(context.Globals().Field(tableName));
    } else {
        read(cScriptValue());
    }
    context.Close();
}

void SetPicture(const LibraryEntry* entry, cGuiIcon* icon) {
    if (!entry || !icon || entry->image.Length() == 0) return;
    icon->SetStateTextureName(0, entry->image, entry->imageUV.data());
}

} // namespace

void GIAchievements::LoadUnitLibrary(const char* file) {
    RunLibrary(file, "UnitLib", [this](const cScriptValue& table) { ReadUnitLibrary(table); });
}

void GIAchievements::LoadPowerUpLibrary(const char* file) {
    RunLibrary(file, "PowerupClasses", [this](const cScriptValue& table) { ReadPowerUpLibrary(table); });
}

void GIAchievements::ReadUnitLibrary(const cScriptValue& table) {
    unitEntries.clear();
    ForEachItem(table, kUnitGroups, [this](const cScriptValue& item, int32_t group) {
        LibraryEntry& entry = unitEntries.emplace_back();
        entry.name = TextOf(item.Field("Name"));
        entry.id = item.Field("VehicleClass").ToInt();
        if (const cString image = TextOf(item.Field("GUITextureBackGround")); image.Length() != 0)
            entry.image = cString("fe/units/").Concat(image);
        if (const cString icon = TextOf(item.Field("GUITextureForeGround")); icon.Length() != 0)
            entry.icon = cString("common/icons/").Concat(icon);
        entry.group = group;
    });
}

void GIAchievements::ReadPowerUpLibrary(const cScriptValue& table) {
    powerUpEntries.clear();
    ForEachItem(table, kPowerUpGroups, [this](const cScriptValue& item, int32_t group) {
        LibraryEntry& entry = powerUpEntries.emplace_back();
        entry.name = TextOf(item.Field("name"));
        entry.image = TextOf(item.Field("GUITextureBackGround"));
        entry.icon = TextOf(item.Field("GUITextureForeGround"));
        entry.text3 = TextOf(item.Field("description"));
        entry.group = group;
    });
}

const LibraryEntry* GIAchievements::FindUnitEntry(int32_t classId) const {
    for (const LibraryEntry& entry : unitEntries)
        if (entry.id == classId) return &entry;
    return nullptr;
}

const LibraryEntry* GIAchievements::FindPowerUpEntry(const cString& name) const {
    for (const LibraryEntry& entry : powerUpEntries)
        if (entry.name.EqualsNoCaseStr(name)) return &entry;
    return nullptr;
}

void GIAchievements::SetUnitImage(int32_t classId, cGuiIcon* icon) const {
    SetPicture(FindUnitEntry(classId), icon);
}

void GIAchievements::SetPowerUpImage(const cString& name, cGuiIcon* icon) const {
    SetPicture(FindPowerUpEntry(name), icon);
}
