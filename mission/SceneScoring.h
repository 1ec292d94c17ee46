#pragma once
// The copy of the score records over a multiplayer session (MT_SCENESCORING): the host sends each
// record piece by piece; the receiver applies every piece to the scoring's record of the message's
// slot. Messages come from the network: a slot outside 0..7, a category outside 0..19 or a
// relation outside 0..3 drops the message, and the pieces a client may send (its map usage and its
// award counters) are applied to the sender's own slot whatever slot they name.
#include <cstdint>
#include <memory>
#include <vector>

class MScoreRecord;
class MScoring;
class MSceneScoringMsg;

class MSceneScoring {
public:
    // The messages that copy the record, in the order the host sends them: its scalar members, its
    // text maps, then its statistics.
    static void Build(const MScoreRecord& record, std::vector<std::unique_ptr<MSceneScoringMsg>>& messages);
    // Applies a received message. senderSlot is the slot of the machine that sent it when that is a
    // client of this host, else -1 (a message from the host).
    static void Apply(MScoring& scoring, const MSceneScoringMsg& message, int32_t senderSlot);
};
