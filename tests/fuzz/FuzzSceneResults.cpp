// Reads the input as a packet body of session messages, as a client receives the mission results
// from its host: every MT_SCENEOBJECTIVE goes to the result lists and every MT_SCENESCORING to the
// score records, once as the host's and once as a client's naming its own slot.
#include "core/BitReader.h"
#include "mission/SceneObjectives.h"
#include "mission/SceneScoring.h"
#include "mission/Scoring.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/SessionMsgs.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;
    cBitReader reader(data, static_cast<int32_t>(size));
    MSceneObjectives results;
    MScoring scoring;
    while (reader.GetPosition() + 8 <= bits) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        if (!message) break;
        if (message->type == MT_SCENEOBJECTIVE) {
            results.Process(static_cast<const MSceneObjectiveMsg&>(*message));
        } else if (message->type == MT_SCENESCORING) {
            const auto& piece = static_cast<const MSceneScoringMsg&>(*message);
            MSceneScoring::Apply(scoring, piece, -1);
            MSceneScoring::Apply(scoring, piece, 3);
        }
    }
    return 0;
}
