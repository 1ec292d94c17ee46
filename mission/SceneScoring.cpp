#include "mission/SceneScoring.h"

#include "mission/ScoreIndexChecks.h"
#include "mission/ScoreRecord.h"
#include "mission/Scoring.h"
#include "net/messages/SessionMsgs.h"

#include <cstring>

namespace {

using score_index::IsCategory;
using score_index::IsRelation;

// The message's text, cut at its buffer's end when the terminator is missing.
cString TextOf(const MSceneScoringMsg& message) {
    char text[sizeof(message.text) + 1];
    std::memcpy(text, message.text, sizeof(message.text));
    text[sizeof(message.text)] = '\0';
    return cString(text);
}

using Messages = std::vector<std::unique_ptr<MSceneScoringMsg>>;

MSceneScoringMsg& Piece(int32_t slot, int32_t kind, Messages& out) {
    out.push_back(std::make_unique<MSceneScoringMsg>());
    MSceneScoringMsg& message = *out.back();
    message.position = slot;
    message.kind = kind;
    return message;
}

void AddTexts(int32_t slot, int32_t kind, const MScoreRecord::TextCounts& map, Messages& out) {
    for (const auto& [name, value] : map) {
        MSceneScoringMsg& message = Piece(slot, kind, out);
        std::strncpy(message.text, name.CStr(), sizeof(message.text) - 1);
        message.amount = value;
    }
}

// kills: relation, killer, destroyed; damage: attacker, relation, target. The message carries the
// two categories and the relation alike.
void AddCounts(int32_t slot, int32_t kind, const MScoreRecord::Counts3& map, bool relationFirst, Messages& out) {
    for (const auto& [a, inner] : map)
        for (const auto& [b, leaf] : inner)
            for (const auto& [c, value] : leaf) {
                MSceneScoringMsg& message = Piece(slot, kind, out);
                message.subject = relationFirst ? b : a;
                message.value = relationFirst ? a : b;
                message.object = c;
                message.amount = value;
            }
}

MScoreRecord::Counts3& CountsOf(MScoreRecord& record, int32_t kind) {
    switch (kind) {
    case 11:
        return record.playerKills;
    case 12:
        return record.playerDamage;
    case 13:
        return record.partyKills;
    default:
        return record.partyDamage;
    }
}

} // namespace

void MSceneScoring::Build(const MScoreRecord& record, Messages& messages) {
    const int32_t slot = record.playerSlot;
    MSceneScoringMsg& scalars = Piece(slot, 0, messages);
    scalars.small = {record.missionCompleted,   record.ranking,        record.difficulty,    record.playerSlot,
                     record.playedUnitedStates, record.playedJapanese, record.gamesJapanese, record.gamesUnitedStates};
    for (int32_t i = 0; i < 7; ++i)
        scalars.words[static_cast<size_t>(i)] = record.totals[i];
    scalars.floats = {record.mapUsage, record.playTime, record.completionTime};
    scalars.positions = {record.gamesHosted, record.gamesWon, record.noPersonalCombat, record.noMap};
    scalars.amount = record.gameModesWon;
    for (int32_t map = MScoreRecord::kMission; map <= MScoreRecord::kCommand; ++map)
        AddTexts(slot, 2 + map, record.scoreMaps[map], messages);
    AddTexts(slot, 7, record.missionMedals, messages);
    AddTexts(slot, 8, record.actionMedals, messages);
    AddTexts(slot, 19, record.awards, messages);
    AddTexts(slot, 9, record.alliedLosses, messages);
    AddTexts(slot, 10, record.japaneseLosses, messages);
    for (const auto& [category, seconds] : record.unitUsage) {
        MSceneScoringMsg& message = Piece(slot, 15, messages);
        message.subject = category;
        message.floatValue = seconds;
    }
    AddCounts(slot, 11, record.playerKills, true, messages);
    AddCounts(slot, 13, record.partyKills, true, messages);
    AddCounts(slot, 14, record.partyDamage, false, messages);
    AddCounts(slot, 12, record.playerDamage, false, messages);
    for (const auto& [relation, counts] : record.unitsRemaining)
        for (const auto& [category, count] : counts) {
            MSceneScoringMsg& message = Piece(slot, 16, messages);
            message.subject = category;
            message.value = relation;
            message.amount = count;
        }
    for (const auto& [category, count] : record.unitsLostByOwnFault) {
        MSceneScoringMsg& message = Piece(slot, 17, messages);
        message.subject = category;
        message.amount = count;
    }
}

void MSceneScoring::Apply(MScoring& scoring, const MSceneScoringMsg& message, int32_t senderSlot) {
    const int32_t kind = message.kind;
    // A client speaks only for its own slot.
    const bool fromClient = senderSlot >= 0;
    if (fromClient && kind != 1 && kind != 19) return;
    MScoreRecord* record = scoring.GetRecord(fromClient ? senderSlot : message.position);
    if (!record) return;
    switch (kind) {
    case 0:
        record->missionCompleted = message.small[0];
        record->ranking = message.small[1];
        record->difficulty = message.small[2];
        record->playerSlot = message.small[3];
        record->playedUnitedStates = message.small[4];
        record->playedJapanese = message.small[5];
        record->gamesJapanese = message.small[6];
        record->gamesUnitedStates = message.small[7];
        for (int32_t i = 0; i < 7; ++i)
            record->totals[i] = message.words[static_cast<size_t>(i)];
        record->mapUsage = message.floats[0];
        record->playTime = message.floats[1];
        record->completionTime = message.floats[2];
        record->gamesHosted = message.positions[0];
        record->gamesWon = message.positions[1];
        record->noPersonalCombat = message.positions[2];
        record->noMap = message.positions[3];
        record->gameModesWon = message.amount;
        break;
    case 1:
        record->mapUsage = message.floatValue;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        record->scoreMaps[kind - 2][TextOf(message)] = message.amount;
        break;
    case 7:
        record->missionMedals[TextOf(message)] = message.amount;
        break;
    case 8:
        record->actionMedals[TextOf(message)] = message.amount;
        break;
    case 9:
        record->alliedLosses[TextOf(message)] = message.amount;
        break;
    case 10:
        record->japaneseLosses[TextOf(message)] = message.amount;
        break;
    case 11:
    case 12:
    case 13:
    case 14: {
        if (!IsCategory(message.subject) || !IsRelation(message.value) || !IsCategory(message.object)) return;
        const bool kills = kind == 11 || kind == 13;
        MScoreRecord::Counts3& counts = CountsOf(*record, kind);
        if (kills)
            counts[message.value][message.subject][message.object] = message.amount;
        else
            counts[message.subject][message.value][message.object] = message.amount;
        break;
    }
    case 15:
        if (IsCategory(message.subject)) record->unitUsage[message.subject] = message.floatValue;
        break;
    case 16:
        if (IsCategory(message.subject) && IsRelation(message.value))
            record->unitsRemaining[message.value][message.subject] = message.amount;
        break;
    case 17:
        if (IsCategory(message.subject)) record->unitsLostByOwnFault[message.subject] = message.amount;
        break;
    case 18:
        record->totals[MScoreRecord::kTotalAll] = message.amount;
        break;
    case 19:
        record->awards[TextOf(message)] = message.amount;
        break;
    case 20:
        scoring.SetAward(message.position, TextOf(message), message.amount, false);
        break;
    case 21:
        record->SetConditionMessage(TextOf(message));
        break;
    case 22:
        record->SetVictoryMessage(TextOf(message));
        break;
    case 23:
        record->SetSecondVictoryMessage(TextOf(message));
        break;
    default:
        break;
    }
}
