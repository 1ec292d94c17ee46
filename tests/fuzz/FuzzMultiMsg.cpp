// Reads the input as a packet body: messages back to back until the bits end or the factory
// refuses one, as the receive path does. Every message read is written back.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;
    cBitReader reader(data, static_cast<int32_t>(size));
    std::vector<uint8_t> out(size + 64);
    while (reader.GetPosition() + 8 <= bits) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        if (!message) break;
        message->IsKindOf(message->type);
        message->CanProcess();
        cBitWriter writer(out.data(), static_cast<int32_t>(out.size()));
        message->Write(writer);
    }
    return 0;
}
