// The content rule of a match: the packages the chosen map and the unit types of the chosen game
// mode need, and whether every human player has them. A package is named by the number after the
// last "_" of a text; the mask has bit n - 1 for package n.
//
// The unit types come from the game's "VehicleClass" table: the lists of every map name unit class
// ids, their "Type" texts are gathered, and every class of one of those types adds the package its
// "UnlockDLCMinimum" names, so two classes of one type in different packages both count.
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/Automation.h"
#include "net/SessionOwner.h"
#include "screens/MissionTree.h"
#include "screens/MultiMapRecord.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPackages = 64;

// The unit lists a game mode reads; island capture reads all four sizes.
std::vector<const char*> UnitListsOf(int32_t mode) {
    if (mode >= 0 && mode <= 3)
        return {"multiunitsidIC1v1", "multiunitsidIC2v2", "multiunitsidIC3v3", "multiunitsidIC4v4"};
    if (mode == 4) return {"multiunitsidDuel"};
    if (mode == 5) return {"multiunitsidEscort"};
    if (mode == 6) return {"multiunitsidSiege"};
    if (mode == 7) return {"multiunitsidCompetitive"};
    return {};
}

std::string Lower(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sorted, with neighbours that are equal without regard to case merged.
void SortMerged(std::vector<std::string>& texts) {
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return Lower(a.c_str()) < Lower(b.c_str()); });
    texts.erase(
        std::unique(texts.begin(), texts.end(),
                    [](const std::string& a, const std::string& b) { return Lower(a.c_str()) == Lower(b.c_str()); }),
        texts.end());
}

} // namespace

uint64_t GIMultiGameLobby::PackageBit(const cString& text) {
    const char* all = text.CStr();
    const char* underscore = std::strrchr(all, '_');
    const char* digits = underscore ? underscore + 1 : all;
    if (*digits == '\0') return 0;
    int32_t number = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        number = number * 10 + (*c - '0');
        // Beyond the mask's packages: no bit (the shift would be undefined).
        if (number > kPackages) return 0;
    }
    return number >= 1 ? uint64_t{1} << (number - 1) : 0;
}

uint64_t GIMultiGameLobby::GetMapContentMask(int32_t /*gameMode*/) {
    const sMultiMapRecord* record = GetCurrentMapRecord();
    if (!record || record->contentId.Length() == 0) return 0;
    return PackageBit(record->contentId);
}

uint64_t GIMultiGameLobby::GetUnitContentMask(int32_t gameMode) {
    const GIMissionTree* tree = GIMissionTree::Instance();
    cScriptContext* context = GetGameScriptContext();
    if (!tree || !context || !context->State()) return 0;
    const cScriptValue classes = context->Globals().Field("VehicleClass");
    if (!classes.IsTable()) return 0;
    const std::vector<const char*> lists = UnitListsOf(gameMode);
    std::vector<std::string> types;
    for (const sMultiMapRecord& record : tree->MultiMaps()) {
        for (const char* list : lists) {
            const auto found = record.unitLists.find(list);
            if (found == record.unitLists.end()) continue;
            for (const std::vector<cString>& side : found->second) {
                for (const cString& idText : side) {
                    char* end = nullptr;
                    const long id = std::strtol(idText.CStr(), &end, 10);
                    if (end == idText.CStr() || *end != '\0' || id < 0 || id > INT32_MAX) continue;
                    const cScriptValue type = classes.Index(static_cast<int32_t>(id)).Field("Type");
                    if (type.IsString()) types.emplace_back(type.ToString());
                }
            }
        }
    }
    SortMerged(types);
    std::vector<std::string> packages;
    cScriptValue key;
    cScriptValue entry;
    for (bool more = classes.First(key, entry); more; more = classes.Next(key, entry)) {
        if (!entry.IsTable()) continue;
        cString type;
        entry.Field("Type").ToStringOr(type, "0");
        const cScriptValue unlock = entry.Field("UnlockDLCMinimum");
        if (!unlock.IsString()) continue;
        const std::string lowered = Lower(type.CStr());
        for (const std::string& wanted : types) {
            if (Lower(wanted.c_str()) != lowered) continue;
            packages.emplace_back(unlock.ToString());
            break;
        }
    }
    SortMerged(packages);
    uint64_t mask = 0;
    for (const std::string& package : packages)
        mask |= PackageBit(cString(package.c_str()));
    return mask;
}

void GIMultiGameLobby::UpdateRequiredContent() {
    const int32_t mode = Settings().values[kSettingGameMode];
    unitMask = GetUnitContentMask(mode);
    mapMask = GetMapContentMask(mode);
    if (!g_World) return;
    g_World->session.info.SetRequiredContent(mapMask | unitMask);
}

uint64_t GIMultiGameLobby::RequiredContentMask() {
    if (!g_World) return 0;
    return g_World->session.info.RequiredContent();
}

bool GIMultiGameLobby::AllPlayersHaveContent() {
    const cAutomation* automation = cAutomation::Instance();
    if (automation && automation->IsActive()) return true;
    if (!g_World) return true;
    const uint64_t required = RequiredContentMask();
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        const PlayerRecord* record = Game()->SlotRecord(slot);
        if (record && record->IsHuman() && (record->contentMask & required) != required) return false;
    }
    return true;
}
