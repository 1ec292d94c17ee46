// Values a peer may put in a message that no sane sender would: NaN, infinities and 1e30 in every
// float field of every message type. Each message goes alone in a packet to the fixtures the fuzz
// targets use (a destroyer, a submarine and a shipyard; a plane over a runway; a unit with a gun
// and its command part; a squadron of three fighters), which apply it and step as a receiving
// client does. Under UBSan a conversion of such a value to an integer, or any other undefined
// behaviour on the way, ends the test.
#include "core/SingletonRegistry.h"
#include "fuzz/PlaneMessagesPacket.h"
#include "fuzz/ShipMessagesPacket.h"
#include "fuzz/SquadronMessagesPacket.h"
#include "fuzz/UnitMessagesPacket.h"
#include "support/MessageFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Seeded integers and texts as a plain fill gives them, every float the one hostile value.
class cHostileFloatSource : public cSeededFieldSource {
public:
    cHostileFloatSource(uint32_t seed, float value) : cSeededFieldSource(seed), value(value) {}

protected:
    float NextFloat(int32_t, float, bool, bool) override { return value; }
    // Lists of one or two entries, so that their floats are there too.
    int32_t NextCount(int32_t room) override { return std::min(room, 1 + static_cast<int32_t>(NextUInt(1))); }

private:
    float value;
};

class HostileMessageValuesTest : public ::testing::TestWithParam<float> {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_P(HostileMessageValuesTest, EveryFixtureTakesEveryMessage) {
    constexpr int32_t kPacketBytes = 1124;
    int32_t sent = 0;
    for (int32_t type = 0; type < 256; ++type) {
        std::unique_ptr<MMultiMsg> message = NewMultiMsg(type);
        if (!message) continue;
        cHostileFloatSource source(static_cast<uint32_t>(type), GetParam());
        message->Visit(source);
        message->type = static_cast<uint8_t>(type);
        const WrittenBits bits = WriteMessage(*message, kPacketBytes);
        if (!bits.written) continue;
        ++sent;
        SCOPED_TRACE(type);
        RunShipMessagePacket(bits.bytes.data(), bits.bytes.size());
        RunPlaneMessagePacket(bits.bytes.data(), bits.bytes.size());
        RunUnitMessagePacket(bits.bytes.data(), bits.bytes.size());
        RunSquadronMessagePacket(bits.bytes.data(), bits.bytes.size());
    }
    // Nearly every type has a class and fits a packet.
    EXPECT_GT(sent, 150);
}

INSTANTIATE_TEST_SUITE_P(Values, HostileMessageValuesTest,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), 1e30f, -1e30f));
