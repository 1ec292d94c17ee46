#pragma once
// Minimal: the three score tables with their saved form, the stored-score test and the total; it
// lacks adding a finished play, the campaign totals and the best records the screens read.
//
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
    // Minimal: adds a finished play to the mission's accumulated record (its play time, one more
    // completed play when the record is completed, one more play); the best single and multiplayer
    // scores wait for the record's score totals.
    void StoreResult(const cString& missionName, const MScoreRecord& record);
    // True when the mission has an accumulated record with at least one completed play.
    bool HasScore(const cString& missionName) const;
    // The sum of the per-mission multiplayer scores.
    int32_t GetTotalScore() const;

    cStringNoCaseMap<MScoreSum> missionScores;
    cStringNoCaseMap<int32_t> singleBestScores;
    cStringNoCaseMap<int32_t> multiScores;
};
