#include "screens/Rewards.h"

#include "mission/SceneObjectives.h"
#include "mission/ScoreRecord.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/SessionMsgs.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCategoryNames[GIRewards::kCategories] = {"primary", "secondary", "hidden"};
constexpr int32_t kSlots = GameWorld::kSlots;

// The category's entries in the order of their keys read as whole numbers (a stable order for
// keys that read as one number).
std::vector<cScriptValue> EntriesInKeyOrder(const cScriptValue& category) {
    std::vector<std::pair<int32_t, cScriptValue>> entries;
    cScriptValue key, value;
    for (bool more = category.First(key, value); more; more = category.Next(key, value))
        entries.emplace_back(static_cast<int32_t>(key.ToFloat()), value);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<cScriptValue> ordered;
    ordered.reserve(entries.size());
    for (auto& entry : entries)
        ordered.push_back(std::move(entry.second));
    return ordered;
}

// The player indices an entry is about.
std::vector<int32_t> RowPlayers(const cScriptValue& entry) {
    std::vector<int32_t> players;
    if (const cScriptValue index = entry.Field("PlayerIndex"); !index.IsNil()) {
        if (const int32_t player = index.ToInt(); player >= 0 && player < kSlots) players.push_back(player);
        return players;
    }
    if (const cScriptValue party = entry.Field("Party"); !party.IsNil()) {
        for (int32_t slot = 0; slot < kSlots && g_World; ++slot)
            if (const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
                record && record->party == party.ToInt())
                players.push_back(slot);
        return players;
    }
    if (g_World && g_World->localPlayer >= 0) players.push_back(g_World->localPlayer);
    return players;
}

void ClearTable(MSceneObjectives& table) {
    for (auto& texts : table.texts)
        texts.clear();
    for (int32_t i = 0; i < MSceneObjectives::kValueLists; ++i) {
        table.flags[i].clear();
        table.bytes[i].clear();
    }
}

} // namespace

void GIRewards::BuildObjectiveResults(MSceneObjectives& table) {
    cScriptContext* context = GetGameScriptContext();
    BuildObjectiveResults(table, context ? context->Globals().Field("Mission") : cScriptValue());
}

void GIRewards::BuildObjectiveResults(MSceneObjectives& table, const cScriptValue& mission) {
    const bool host = g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeClient) return;
    ClearTable(table);
    const cScriptValue objectives = mission.IsTable() ? mission.Field("Objectives") : cScriptValue();
    for (int32_t category = 0; category < kCategories && objectives.IsTable(); ++category) {
        const cScriptValue entries = objectives.Field(kCategoryNames[category]);
        if (!entries.IsTable()) continue;
        for (const cScriptValue& entry : EntriesInKeyOrder(entries)) {
            if (!entry.IsTable()) continue;
            if (!entry.Field("HideFromRewards").IsNil() || !entry.Field("Active").ToBool()) continue;
            for (const int32_t player : RowPlayers(entry)) {
                cString text(static_cast<char>('@' + player));
                cString entryText, id;
                entry.Field("Text").ToStringOr(entryText, "");
                entry.Field("ID").ToStringOr(id, "");
                text.Append(entryText);
                table.texts[category].push_back(text);
                table.texts[category + kCategories].push_back(id);
                table.flags[category].push_back(entry.Field("Success").ToBool());
                table.bytes[category].push_back(static_cast<uint8_t>(player));
            }
        }
    }
    if (!host) return;
    // A table of more rows than one message holds leaves the last message out (it refuses them).
    for (const auto& message : ClientMessages(table))
        g_World->session.SendToAll(*message);
}

std::vector<std::unique_ptr<MSceneObjectiveMsg>> GIRewards::ClientMessages(const MSceneObjectives& table) {
    std::vector<std::unique_ptr<MSceneObjectiveMsg>> messages;
    // The clients' own table is emptied first, so a second refresh does not add its rows twice.
    MSceneObjectiveMsg& clear = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
    clear.listNumber = 7;
    clear.value = 0;
    for (int32_t list = 0; list < MSceneObjectives::kTextLists; ++list)
        for (const cString& text : table.texts[list]) {
            MSceneObjectiveMsg& message = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
            message.listNumber = list;
            std::strncpy(message.text, text.CStr(), sizeof(message.text) - 1);
        }
    // The success bits of the three categories, then their player indices.
    MSceneObjectiveMsg& values = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
    values.listNumber = 6;
    int32_t next = 0;
    for (int32_t i = 0; i < 2 * MSceneObjectives::kValueLists; ++i) {
        const int32_t list = i % MSceneObjectives::kValueLists;
        const bool isFlag = i < MSceneObjectives::kValueLists;
        const size_t count = isFlag ? table.flags[list].size() : table.bytes[list].size();
        values.counts[static_cast<size_t>(i)] = static_cast<int32_t>(count);
        for (size_t n = 0; n < count && next < MSceneObjectiveMsg::kTextRoom; ++n)
            values.text[next++] = static_cast<char>(isFlag ? (table.flags[list][n] ? 1 : 0) : table.bytes[list][n]);
    }
    return messages;
}

void GIRewards::StoreObjectiveResults(const MSceneObjectives& table, MScoreRecord& record) {
    const int32_t first = record.playedUnitedStates != 0 ? 0 : kCategories;
    for (int32_t category = 0; category < kCategories; ++category) {
        const auto& texts = table.texts[category];
        const auto& ids = table.texts[category + kCategories];
        for (size_t row = 0; row < texts.size(); ++row) {
            if (row >= table.bytes[category].size() || table.bytes[category][row] != record.playerSlot) continue;
            MScoreRecord::ObjectiveState& entry = record.objectives[first + category][texts[row]];
            entry.state = row < ids.size() ? ids[row] : cString();
            entry.count = row < table.flags[category].size() && table.flags[category][row] ? 1 : 0;
        }
    }
}

int32_t GIRewards::NextPage(int32_t current, int32_t step, const std::array<bool, kPageCount>& enabled) {
    if (step == 0) return current;
    for (int32_t n = 1; n < kPageCount; ++n) {
        const int32_t page = ((current + (step > 0 ? n : kPageCount - n)) % kPageCount + kPageCount) % kPageCount;
        if (enabled[static_cast<size_t>(page)]) return page;
    }
    return current;
}

GIRewards::sRankProgress GIRewards::RankProgress(int32_t rank, const std::vector<int32_t>& thresholds, int32_t points,
                                                 int32_t previous) {
    sRankProgress out;
    out.rankIndex = std::clamp(rank - 1, 0, kRanks - 1);
    // A list shorter than the ranks has no next threshold: it reads as 0, and the rank counts as
    // the top one.
    const auto threshold = [&](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(thresholds.size()) ? thresholds[static_cast<size_t>(index)]
                                                                             : 0;
    };
    out.next = rank >= kRanks ? 0 : threshold(out.rankIndex + 1);
    out.base = rank < 2 ? 0 : threshold(out.rankIndex);
    out.gain = previous == -1 ? points : points - previous;
    // Equal thresholds leave no span to divide: the bar is full.
    if (out.next != 0 && out.next != out.base) {
        const float span = static_cast<float>(out.next - out.base);
        out.oldShare = previous < out.base ? 0.0f : static_cast<float>(previous - out.base) / span;
        out.newShare = static_cast<float>(points - out.base) / span;
    }
    std::string text = std::to_string(points);
    if (out.next != 0) text += " / " + std::to_string(out.next);
    out.pointsText = cString(text.c_str());
    return out;
}

int32_t GIRewards::PromotionRankIndex(int32_t rank) {
    return std::clamp(rank, 1, kRanks) - 1;
}

cString GIRewards::RankNameKey(int32_t rankIndex) {
    const int32_t n = std::clamp(rankIndex, 0, kRanks - 1) + 1;
    std::string key = "FE.playerrank_";
    if (n < 10) key += '0';
    key += std::to_string(n);
    return cString(key.c_str());
}
