#include "screens/frontend/Achievements.h"

#include "gui/elements/GuiIcon.h"
#include "screens/frontend/LibraryHost.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

namespace {

// A text of an item: a text or a number gives its text, anything else is empty.
cString TextOf(const cScriptValue& value) {
    cString text;
    if (value.IsString() || value.IsNumber()) text.AssignText(value.ToString());
    return text;
}

// Each item of groups 1 to count of a library table, with its group's index; each group's
// "GroupName" goes to names[g - 1].
template <class F> void ForEachItem(const cScriptValue& table, cString* names, int32_t count, F&& read) {
    for (int32_t g = 1; table.IsTable() && g <= count; ++g) {
        const cScriptValue group = table.Index(g);
        if (!group.IsTable()) continue;
        names[g - 1] = ReadTableString("GroupName", group);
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

// The texture name of a library picture: the folder and the value, nothing without a value.
cString PictureName(const char* folder, const cScriptValue& value) {
    const cString name = TextOf(value);
    return name.Length() == 0 ? name : cString(folder).Concat(name);
}

void SetPicture(const LibraryEntry* entry, cGuiIcon* icon) {
    if (!entry || !icon || entry->image.Length() == 0) return;
    icon->SetStateTextureName(0, entry->image, entry->imageUV.data());
}

// "VehicleClass"[classId] of the game's script state; nil without one.
cScriptValue ClassTable(int32_t classId) {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return cScriptValue();
    const cScriptValue classes = context->Globals().Field("VehicleClass");
    return classes.IsTable() ? classes.Index(classId) : cScriptValue();
}

struct MovieRecord {
    const char* picture;
    const char* unlockNames;
    const char* textKey;
    const char* file;
};

constexpr MovieRecord kMovies[GIAchievements::kMovieCount] = {
    {"JP_intro.tga", "", "FE.movie_BG_JP_intro", "jp_intro.bik"},
    {"JP_outro.tga", "IJN14", "FE.movie_BG_JP_outro", "jp_outro.bik"},
    {"US_intro.tga", "", "FE.movie_BG_US_intro", "us_intro.bik"},
    {"US_outro.tga", "USN14", "FE.movie_BG_US_outro", "us_outro.bik"},
};

} // namespace

cString ReadTableString(const char* key, const cScriptValue& table) {
    return table.IsTable() ? TextOf(table.Field(key)) : cString();
}

cString ReadTableStringAt(int32_t n, const cScriptValue& table) {
    return table.IsTable() ? TextOf(table.Index(n)) : cString();
}

cString ReadTableStringAtOr(int32_t n, const cScriptValue& table, const char* defaultText) {
    if (!table.IsTable()) return cString(defaultText);
    const cScriptValue value = table.Index(n);
    return value.IsNil() ? cString(defaultText) : TextOf(value);
}

bool IsHeavyCruiserClass(int32_t classId) {
    const cScriptValue table = ClassTable(classId);
    if (!table.IsTable()) return false;
    const cScriptValue heavy = table.Field("HeavyCruiser");
    return heavy.IsBool() && heavy.ToBool();
}

GIAchievements::GIAchievements() {
    noUnlockEntry.name = "FE.unitlib_nounlock";
    noUnlockEntry.image = "fe/lobby/unlock_disabled.tga";
    noUnlockEntry.group = -1;
    noUnlockEntry.listed = true;
    noUnlockEntry.available = true;
    noUnlockEntry.id = kNoClass;
    noUnlockEntry.text1 = "FE.unitlib_nounit_d1";
    noUnlockEntry.text2 = "FE.unitlib_nounit_d2";
    noUnlockEntry.text3 = "FE.unitlib_nounit_d3";
    noUnlockEntry.text4 = " ";
}

void GIAchievements::LoadUnitLibrary(const char* file) {
    RunLibrary(file, "UnitLib", [this](const cScriptValue& table) { ReadUnitLibrary(table); });
}

void GIAchievements::LoadPowerUpLibrary(const char* file) {
    RunLibrary(file, "PowerupClasses", [this](const cScriptValue& table) { ReadPowerUpLibrary(table); });
}

void GIAchievements::LoadTutorialLibrary(const char* file) {
    RunLibrary(file, "TutorialLib", [this](const cScriptValue& table) { ReadTutorialLibrary(table); });
}

void GIAchievements::ReadUnitLibrary(const cScriptValue& table) {
    ForEachItem(table, unitGroupNames.data(), kUnitGroups, [this](const cScriptValue& item, int32_t group) {
        LibraryEntry& entry = unitEntries.emplace_back();
        entry.name = TextOf(item.Field("Name"));
        entry.id = item.Field("VehicleClass").ToInt();
        entry.image = PictureName("fe/units/", item.Field("GUITextureBackGround"));
        entry.icon = PictureName("common/icons/", item.Field("GUITextureForeGround"));
        const cScriptValue description = item.Field("Description");
        entry.text1 = ReadTableStringAt(1, description);
        entry.text2 = ReadTableStringAt(2, description);
        entry.text3 = ReadTableStringAt(3, description);
        entry.text4 = ReadTableStringAtOr(4, description, "");
        entry.group = group;
        entry.listed = true;
    });
}

void GIAchievements::ReadPowerUpLibrary(const cScriptValue& table) {
    ForEachItem(table, powerUpGroupNames.data(), kPowerUpGroups, [this](const cScriptValue& item, int32_t group) {
        LibraryEntry& entry = powerUpEntries.emplace_back();
        entry.name = TextOf(item.Field("name"));
        entry.image = TextOf(item.Field("GUITextureBackGround"));
        entry.icon = TextOf(item.Field("GUITextureForeGround"));
        entry.text3 = TextOf(item.Field("description"));
        entry.group = group;
        entry.listed = true;
    });
}

void GIAchievements::ReadTutorialLibrary(const cScriptValue& table) {
    ForEachItem(table, tutorialGroupNames.data(), kTutorialGroups, [this](const cScriptValue& item, int32_t group) {
        LibraryEntry& entry = tutorialEntries.emplace_back();
        entry.name = TextOf(item.Field("Name"));
        entry.id = item.Field("Index").ToInt();
        entry.extra = TextOf(item.Field("Movie"));
        entry.command = TextOf(item.Field("LuaCommand"));
        entry.text3 = TextOf(item.Field("Description"));
        entry.group = group;
        entry.listed = true;
    });
}

void GIAchievements::LoadNoseArtLibrary() {
    cScriptContext* context = GetGameScriptContext();
    ReadNoseArtLibrary(context ? context->Globals().Field("NoseArt") : cScriptValue());
}

void GIAchievements::ReadNoseArtLibrary(const cScriptValue& noseArt) {
    if (!noseArt.IsTable()) return;
    for (int32_t d = 0; d < kNoseArtPositions; ++d) {
        const cScriptValue item = noseArt.Index(d);
        if (!item.IsTable()) continue;
        LibraryEntry& entry = noseArtEntries.emplace_back();
        entry.image = cString("models/Textures/noseart/").Concat(TextOf(item.Field("Texture")));
        entry.group = item.Field("IsJapan").ToInt();
        entry.id = d;
        entry.listed = true;
    }
}

void GIAchievements::LoadMovieLibrary() {
    for (const MovieRecord& movie : kMovies) {
        LibraryEntry& entry = movieEntries.emplace_back();
        entry.image = cString("fe/movies/").Concat(cString(movie.picture));
        entry.extra = movie.unlockNames;
        entry.text3 = movie.textKey;
        entry.listed = true;
    }
}

const char* GIAchievements::MovieFile(int32_t index) {
    return index >= 0 && index < kMovieCount ? kMovies[index].file : "";
}

const LibraryEntry* GIAchievements::FindUnitEntry(int32_t classId) const {
    const int32_t index = FindEntryIndex(unitEntries, classId);
    return index < 0 ? nullptr : &unitEntries[static_cast<size_t>(index)];
}

const LibraryEntry* GIAchievements::FindPowerUpEntry(const cString& name) const {
    for (const LibraryEntry& entry : powerUpEntries)
        if (entry.name.EqualsNoCaseStr(name)) return &entry;
    return nullptr;
}

int32_t GIAchievements::FindEntryIndex(const std::vector<LibraryEntry>& entries, int32_t key) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == key) return static_cast<int32_t>(i);
    return -1;
}

void GIAchievements::SetUnitImage(int32_t classId, cGuiIcon* icon) const {
    SetPicture(FindUnitEntry(classId), icon);
}

void GIAchievements::SetPowerUpImage(const cString& name, cGuiIcon* icon) const {
    SetPicture(FindPowerUpEntry(name), icon);
}

bool GIAchievements::GetSelectedClassImage(cString& image, std::array<float, 4>& uv) const {
    const LibraryEntry* entry = FindUnitEntry(selectedClass);
    if (!entry) return false;
    image = entry->image;
    uv = entry->imageUV;
    return true;
}

bool GIAchievements::GetNoseArtImage(cString& image, std::array<float, 4>& uv) const {
    const int32_t side = host && host->LocalPlayerSide() != 0 ? 1 : 0;
    const int32_t choice = host ? host->NoseArtChoice(side) : 1;
    const int32_t index = FindEntryIndex(noseArtEntries, choice);
    if (index < 0) return false;
    image = noseArtEntries[static_cast<size_t>(index)].image;
    uv = noseArtEntries[static_cast<size_t>(index)].imageUV;
    return true;
}

bool GIAchievements::IsTutorialUnlisted(int32_t group) const {
    for (const LibraryEntry& entry : tutorialEntries)
        if (entry.listed && entry.group == group) return false;
    return true;
}

cString GIAchievements::GetClassType(int32_t classId) {
    return ReadTableString("Type", ClassTable(classId));
}

cString GIAchievements::GetClassNameKey(int32_t classId) {
    if (classId == kNoClass) return cString("FE.unitlib_nounlock");
    return ReadTableString("Name", ClassTable(classId));
}

bool GIAchievements::IsAnyUnlocked(const cString& names) const {
    return host && host->IsAnyUnlocked(names);
}

void GIAchievements::CollectUnlockedClasses(std::vector<int32_t>& ids, std::vector<cString>& types,
                                            std::vector<int32_t>& sides) const {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    const cScriptValue classes = context->Globals().Field("VehicleClass");
    if (!classes.IsTable()) return;
    cScriptValue key, value;
    for (bool more = classes.First(key, value); more; more = classes.Next(key, value)) {
        if (!value.IsTable()) continue;
        const cScriptValue unlock = value.Field("Unlock");
        if (!unlock.IsBool() || !unlock.ToBool()) continue;
        const cScriptValue unlockId = value.Field("UnlockID");
        bool unlocked = false;
        if (unlockId.IsNil()) {
            unlocked = true;
        } else if (unlockId.IsString()) {
            const cString names = TextOf(unlockId);
            unlocked = names.EqualsNoCase("") || IsAnyUnlocked(names);
        }
        if (!unlocked) continue;
        const cScriptValue race = value.Field("Race");
        if (race.IsNil() || race.ToInt() <= 0) continue;
        ids.push_back(key.ToInt());
        types.push_back(TextOf(value.Field("Type")));
        sides.push_back(race.ToInt() == 1 || race.ToInt() == 4 ? 1 : 0);
    }
}

void GIAchievements::UpdateMovieLocks() {
    for (LibraryEntry& entry : movieEntries)
        entry.locked = !entry.extra.EqualsNoCase("") && !IsAnyUnlocked(entry.extra);
}

void GIAchievements::UpdateUnitAvailability() {
    for (LibraryEntry& entry : unitEntries)
        entry.available = true;
}
