// Reads the input as the body of one catapult launch, scene scoring or objective message (the first
// byte picks which, the type byte is put in front) and writes what was read back.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1024) return 0;
    static constexpr uint8_t kTypes[] = {MT_VEHICLE_UNIT_LAUNCH, MT_SCENESCORING, MT_SCENEOBJECTIVE};
    std::vector<uint8_t> packet(data, data + size);
    packet[0] = kTypes[data[0] % 3];
    cBitReader reader(packet.data(), static_cast<int32_t>(packet.size()));
    std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
    if (!message) return 0;
    message->IsKindOf(message->type);
    std::vector<uint8_t> out(2048);
    cBitWriter writer(out.data(), static_cast<int32_t>(out.size()));
    message->Write(writer);
    return 0;
}
