#include "screens/frontend/Achievements.h"

#include "core/DebugLog.h"
#include "gui/elements/GuiIcon.h"
#include "net/MultiPlayer.h"
#include "net/SessionOwner.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "screens/frontend/LibraryHost.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <iterator>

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
        entry.image = PictureName("fe/tutorials/", item.Field("GUITextureBackGround"));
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

// --- The order of battle ---

namespace {

const std::vector<cString>& ListOf(const OrderOfBattleLists& lists, const char* name) {
    static const std::vector<cString> kEmpty;
    const auto found = lists.find(name);
    return found == lists.end() ? kEmpty : found->second;
}

// Text n of a list; empty past its end.
cString TextAt(const std::vector<cString>& list, size_t n) {
    return n < list.size() ? list[n] : cString();
}

constexpr const char* kChoiceLists[] = {
    "multiunitsidIC1v1", "multiunitsidIC2v2",  "multiunitsidIC3v3", "multiunitsidIC4v4",
    "multiunitsidDuel",  "multiunitsidEscort", "multiunitsidSiege", "multiunitsidCompetitive",
};

// The duel class settings 0-6: the type, and for the two cruiser settings the heavy-cruiser flag
// (-1: not compared).
struct DuelClass {
    const char* type;
    int32_t heavy;
};
constexpr DuelClass kDuelClasses[] = {
    {"Destroyer", -1},   {"Cruiser", 0},    {"Cruiser", 1},  {"BattleShip", -1},
    {"TorpedoBoat", -1}, {"Submarine", -1}, {"Fighter", -1},
};
constexpr int32_t kDuelMode = 4;
// What a class taken into the offer becomes in the collected lists.
constexpr int32_t kTakenClass = -10;
constexpr const char* kTakenType = "0_0_0";

} // namespace

const char* GIAchievements::ChoiceListName(int32_t gameMode) {
    return gameMode >= 0 && gameMode < static_cast<int32_t>(std::size(kChoiceLists)) ? kChoiceLists[gameMode] : "";
}

bool GIAchievements::IsChangeableClass(const OrderOfBattleLists& lists, int32_t classId) {
    for (const cString& text : ListOf(lists, "changeables"))
        if (text.ToInt() == classId) return true;
    return false;
}

void GIAchievements::BuildOrderOfBattle(const OrderOfBattleLists& lists, int32_t side) {
    fixedSlots.clear();
    std::vector<int32_t> ids, sides;
    std::vector<cString> types;
    CollectUnlockedClasses(ids, types, sides);
    const auto alternativesOf = [&](int32_t classId) {
        std::vector<int32_t> alternatives;
        const cString type = GetClassType(classId);
        for (size_t j = 0; j < ids.size(); ++j)
            if (types[j].EqualsNoCaseStr(type) && sides[j] == side && ids[j] != classId && FindUnitEntry(ids[j]))
                alternatives.push_back(ids[j]);
        return alternatives;
    };

    const std::vector<cString>& force = ListOf(lists, "allunitsid");
    const std::vector<cString>& counts = ListOf(lists, "allunitsnum");
    for (size_t i = 0; i < force.size(); ++i) {
        OrderOfBattleSlot& slot = fixedSlots.emplace_back();
        slot.classId = force[i].ToInt();
        slot.count = TextAt(counts, i).ToInt();
        slot.reached = true;
        slot.changeable = IsChangeableClass(lists, slot.classId);
        slot.kind = slot.changeable ? OrderOfBattleSlot::kChangeable : OrderOfBattleSlot::kFixed;
        slot.state = slot.changeable ? "change" : "fixed";
        if (slot.changeable) slot.alternatives = alternativesOf(slot.classId);
    }

    const std::vector<cString>& lockIds = ListOf(lists, "allunitslockid");
    const std::vector<cString>& lockCounts = ListOf(lists, "allunitslocknum");
    const std::vector<cString>& hints = ListOf(lists, "allunitslockhint");
    std::vector<OrderOfBattleSlot> unlocked, locked;
    for (size_t d = 0; d < lockCounts.size(); ++d) {
        OrderOfBattleSlot slot;
        slot.classId = TextAt(lockIds, 2 * d).ToInt();
        slot.kind = OrderOfBattleSlot::kUnlockable;
        const cString hint = TextAt(hints, d);
        if (IsAnyUnlocked(TextAt(lockIds, 2 * d + 1))) {
            slot.changeable = IsChangeableClass(lists, slot.classId);
            slot.reached = true;
            slot.count = lockCounts[d].ToInt();
            slot.state = hints.empty() ? cString() : hint.Concat(cString("_reached"));
            if (slot.changeable) slot.alternatives = alternativesOf(slot.classId);
            unlocked.push_back(std::move(slot));
        } else {
            slot.count = -1;
            slot.state = hint;
            locked.push_back(std::move(slot));
        }
    }
    for (auto* holding : {&unlocked, &locked})
        for (OrderOfBattleSlot& slot : *holding)
            fixedSlots.push_back(std::move(slot));
    if (fixedSlots.size() > static_cast<size_t>(kMaxSlots)) {
        DebugPrintf("GIAchievements: the order of battle lists %d of its %d slots", kMaxSlots,
                    static_cast<int32_t>(fixedSlots.size()));
        fixedSlots.resize(static_cast<size_t>(kMaxSlots));
    }
}

void GIAchievements::BuildOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                              int32_t duelClassSetting) {
    choiceSlots.clear();
    std::vector<int32_t> ids, sides;
    std::vector<cString> types;
    CollectUnlockedClasses(ids, types, sides);
    OrderOfBattleSlot slot;
    slot.classId = OrderOfBattleSlot::kChoiceClass;
    slot.count = -1;
    slot.changeable = true;
    slot.reached = true;
    slot.kind = OrderOfBattleSlot::kChoice;

    std::vector<int32_t> offer;
    for (const cString& text : ListOf(lists, ChoiceListName(gameMode)))
        offer.push_back(text.ToInt());
    if (gameMode == kDuelMode && duelClassSetting >= 0 &&
        duelClassSetting < static_cast<int32_t>(std::size(kDuelClasses))) {
        const DuelClass& wanted = kDuelClasses[duelClassSetting];
        for (const int32_t classId : offer) {
            if (!GetClassType(classId).EqualsNoCase(wanted.type)) continue;
            if (wanted.heavy >= 0 && IsHeavyCruiserClass(classId) != (wanted.heavy == 1)) continue;
            offer = {classId};
            break;
        }
    }

    slot.alternatives.push_back(kNoClass);
    for (const int32_t offered : offer) {
        const cString type = GetClassType(offered);
        const bool heavy = IsHeavyCruiserClass(offered);
        for (size_t j = 0; j < ids.size(); ++j) {
            if (!types[j].EqualsNoCaseStr(type) || IsHeavyCruiserClass(ids[j]) != heavy || sides[j] != side ||
                !FindUnitEntry(ids[j]))
                continue;
            slot.alternatives.push_back(ids[j]);
            ids[j] = kTakenClass;
            sides[j] = kTakenClass;
            types[j] = kTakenType;
        }
    }
    choiceSlots.push_back(std::move(slot));
}

bool GIAchievements::HasOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                            int32_t duelClassSetting) {
    BuildOrderOfBattleChoice(lists, side, gameMode, duelClassSetting);
    return choiceSlots.front().alternatives.size() >= 2;
}

void GIAchievements::FillSlotEntries(int32_t slotIndex, std::vector<LibraryEntry>& shown) const {
    shown.clear();
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(fixedSlots.size())) return;
    const OrderOfBattleSlot& slot = fixedSlots[static_cast<size_t>(slotIndex)];
    // A class without a unit entry keeps its place as the placeholder carrying its id, so that the
    // carousel's positions stay in line with the alternatives.
    if (const LibraryEntry* own = FindUnitEntry(slot.classId)) {
        shown.push_back(*own);
    } else {
        shown.push_back(noUnlockEntry);
        shown.back().id = slot.classId;
    }
    for (const int32_t alternative : slot.alternatives)
        if (const LibraryEntry* entry = FindUnitEntry(alternative)) shown.push_back(*entry);
}

void GIAchievements::FillChoiceEntries(std::vector<LibraryEntry>& shown) const {
    shown.clear();
    if (choiceSlots.empty()) return;
    std::vector<int32_t> seen;
    for (const int32_t id : choiceSlots.front().alternatives) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        if (id == kNoClass)
            shown.push_back(noUnlockEntry);
        else if (const LibraryEntry* entry = FindUnitEntry(id))
            shown.push_back(*entry);
    }
}

void GIAchievements::SendOrderOfBattleChoice(int32_t classId, int32_t carouselTarget) {
    // The message names the player's session slot (the host checks it against the sender), not
    // its lobby row.
    const cSessionOwner* owner = g_World ? g_World->session.Owner() : nullptr;
    if (owner && owner->LocalSlot() >= 0) {
        MPlayerUnlockUnitMsg message;
        message.slot = static_cast<uint32_t>(owner->LocalSlot());
        message.unlockedClass = static_cast<uint32_t>(classId);
        MMultiPlayer& session = g_World->session;
        if (session.Mode() == MMultiPlayer::kModeClient)
            session.SendToServer(message);
        else
            session.SetUnlockedClass(message);
    }
    selectedClass = classId;
    choiceValue = carouselTarget;
}

void GIAchievements::ValidateOrderOfBattleChoice(bool choiceAvailable) {
    if (choiceAvailable && !choiceSlots.empty()) {
        const std::vector<int32_t>& offer = choiceSlots.front().alternatives;
        if (std::find(offer.begin(), offer.end(), selectedClass) != offer.end()) return;
    }
    SendOrderOfBattleChoice(kNoClass, 0);
}
