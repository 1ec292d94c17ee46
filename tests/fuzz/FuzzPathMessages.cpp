// Reads the input as a packet body of messages and applies the path messages (216 to 220) to a
// replicated path, rebuilding its segments and sampling it after each one.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"
#include "units/paths/PathEntities.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;
    NetPath path;
    cBitReader reader(data, static_cast<int32_t>(size));
    while (reader.GetPosition() + 8 <= bits) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        if (!message) break;
        if (auto* create = dynamic_cast<MPathCreateMsg*>(message.get()))
            path.LoadFromCreation(create->points);
        else if (message->IsKindOf(MT_NETENT))
            path.HandleMessage(static_cast<const MNetEntMsg&>(*message));
        path.path.EnsureSegments();
        const float length = path.path.GetTotalLength();
        for (float s : {-1.0f, 0.0f, length * 0.5f, length, length + 10.0f}) {
            cVector3 position;
            cVector3 direction;
            path.path.GetPointAtDistance(s, position, &direction);
            path.path.GetSplinePointAtDistance(s, position, &direction, true);
        }
        path.path.GetNearestPointIndex({}, nullptr);
        path.path.GetDistanceToPoint({});
    }
    return 0;
}
