// The messages the ship HUD and the order cross post: the repair priority (160), the sale (81) and
// the squadron's attack run (188). The first byte picks the class, the rest is its body; a body
// that reads is written back and must read again to the same fields.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "net/messages/ShipMsgs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

template <class T, class Same> void RoundTrip(const uint8_t* data, size_t size, Same same) {
    T message;
    cBitReader reader(data, static_cast<int32_t>(size));
    if (!message.Read(reader) || reader.HasReadPastEnd()) return;
    std::vector<uint8_t> out(size + 64, 0);
    cBitWriter writer(out.data(), static_cast<int32_t>(out.size()));
    if (!message.Write(writer)) std::abort();
    T again;
    cBitReader back(out.data(), writer.GetBytesUsed());
    if (!again.Read(back) || back.HasReadPastEnd() || !same(message, again) || message.entityId != again.entityId) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // A packet holds at most 1,124 bytes.
    if (size > 1125) size = 1125;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0:
        RoundTrip<MShipRepairRepairPriorityMsg>(body, length,
                                                [](const auto& a, const auto& b) { return a.priority == b.priority; });
        break;
    case 1:
        RoundTrip<MUnitSoldMsg>(body, length,
                                [](const auto& a, const auto& b) { return a.playerCommand == b.playerCommand; });
        break;
    default:
        RoundTrip<MPlaneSquadronAttackRunMsg>(body, length, [](const auto& a, const auto& b) {
            return a.playerCommand == b.playerCommand && a.flag == b.flag;
        });
        break;
    }
    return 0;
}
