#pragma once
// The player's results across missions, kept by the player profile under its key "Score": per
// mission the accumulated record with its number of plays, the best single-play score and the
// summed multiplayer score. Mission names compare without regard to case.
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "mission/ScoreRecord.h"

#include <cstdint>

class cPropertySink;
class cPropertyVisitor;

class MScoreFiles {
public:
    // Writes "singleBestScores", "MultiScores" and "missionScores" (each always, possibly empty)
    // into the table the writer has open, entries in the order of their names.
    void Write(cPropertySink& writer) const;
    // Reads the tables from the reader's current table, adding to (or overwriting) the entries
    // held. A table without "missionScores" is the older layout, in which every key is a mission.
    // The records are read only from a profile of version 2 or later.
    void Read(cPropertyVisitor& reader, int32_t profileVersion);
    // How a finished play was played: in single play it may raise the mission's best score; in a
    // multiplayer session only a ranked online match (session kind 0) adds to its summed score.
    struct PlayKind {
        bool multiplayer = false;
        int32_t sessionKind = 0;
        bool ranked = false;
    };
    // Adds a finished play to the mission's accumulated record and its best or summed score.
    void StoreResult(const cString& missionName, const MScoreRecord& record, const PlayKind& kind);
    // True when the mission has an accumulated record with at least one completed play; a name
    // without an entry adds none.
    bool HasScore(const cString& missionName) const;
    // The sum of the per-mission multiplayer scores.
    int32_t GetMultiScoresSum() const;

    // The campaign score of the side the current mission belongs to: the best of the three
    // difficulty scores of every completed mission of that campaign ("USN01", "USN02", ... up to
    // the campaign's length). valid is false for a mission of neither campaign.
    struct CampaignTotal {
        bool valid = false;
        int32_t total = 0;
        int32_t second = 0;
    };
    CampaignTotal GetCampaignTotal(const cString& currentMission, int32_t unitedStatesMissions,
                                   int32_t japaneseMissions);

    cStringNoCaseMap<MScoreSum> missionScores;
    cStringNoCaseMap<int32_t> singleBestScores;
    cStringNoCaseMap<int32_t> multiScores;
};
