#include "units/GameUnitSnapshot.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "units/GameUnit.h"
#include "units/OrderPrototypeList.h"
#include "units/UnitOrderType.h"
#include "world/entity/GameEntity.h"

#include <gtest/gtest.h>

#include <tuple>

#include <vector>

namespace {

// The bits of a writer, read back by a fresh reader; the count of bits written comes back too.
struct cBits {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(256, 0);
    int32_t written = 0;
};

template <class Snapshot> cBits WriteBits(const Snapshot& snapshot) {
    cBits bits;
    cBitWriter writer(bits.bytes.data(), static_cast<int32_t>(bits.bytes.size()));
    snapshot.Write(writer);
    bits.written = writer.GetPosition();
    return bits;
}

class GameUnitSnapshotTest : public ::testing::Test {
protected:
    UnitOrderType move;
    UnitOrderType attack;
    SGameEntity target{true, 0};
    SGameEntity self{true, 0};
    MGameUnit unit{&self};
};

TEST_F(GameUnitSnapshotTest, EachModeCarriesItsTargetsAndReadsBackExactly) {
    OrderTarget point;
    point.SetPoint({1, 2, 3});
    OrderTarget onEntity;
    onEntity.SetEntityOffset(&target, {0, 5, 0}, 0);
    struct cCase {
        int32_t mode;
        int32_t bits;
    };
    // Level 0: 2 switches, 9 + 2 bits; a target: 5 issuer bits, entity flag (+13), point flag (+96).
    const cCase cases[] = {{0, 13}, {1, 13 + 7 + 96}, {2, 13 + 7 + 96 + 20 + 96}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.mode);
        MGameUnit source(&self);
        source.freeFire = true;
        source.playerCommandMask = 300;
        if (c.mode >= 1) source.AddOrder(&move, point);
        if (c.mode == 2) source.SetInternalCommand(&attack, onEntity);
        const MGameUnitSnapshot taken(source);
        EXPECT_EQ(taken.mode, c.mode);
        const cBits bits = WriteBits(taken);
        EXPECT_EQ(bits.written, c.bits);

        cBitReader reader(bits.bytes.data(), static_cast<int32_t>(bits.bytes.size()));
        MGameUnitSnapshot read;
        read.Read(reader);
        EXPECT_EQ(reader.GetPosition(), c.bits);
        read.Apply(unit);
        EXPECT_EQ(unit.commandMode, c.mode);
        EXPECT_TRUE(unit.freeFire);
        EXPECT_FALSE(unit.freeAttack);
        EXPECT_EQ(unit.playerCommandMask, 300);
        EXPECT_EQ(unit.GetOrderCount(), c.mode >= 1 ? 1 : 0);
        if (c.mode >= 1) {
            EXPECT_EQ(unit.orders[0].type, &move);
            EXPECT_EQ(unit.orders[0].target.point, (cVector3{1, 2, 3}));
        }
        if (c.mode == 2) {
            EXPECT_EQ(unit.internalCommand.type, &attack);
            EXPECT_EQ(unit.internalCommand.target.entity, &target);
            EXPECT_TRUE(unit.internalCommand.target.hasPoint);
        }
    }
}

TEST_F(GameUnitSnapshotTest, AnEmptyTargetSnapshotGivesTheEmptyTarget) {
    MCommandTargetSnapshot empty;
    EXPECT_EQ(empty.issuerId, GetDefaultCommandIssuer()->Id());
    OrderTarget out;
    out.SetEntityOffset(&target, {4, 4, 4}, 9);
    empty.ToTarget(out);
    EXPECT_FALSE(out.hasEntity);
    EXPECT_FALSE(out.hasPoint);
    EXPECT_EQ(out.entity, nullptr);
    EXPECT_EQ(out.entityId, 0);
    EXPECT_EQ(out.point, (cVector3{}));
    EXPECT_EQ(out.Argument(), 0);
}

TEST_F(GameUnitSnapshotTest, TheFullLevelSendsAZeroValueAsItsFlagAlone) {
    unit.kindFlag = true;
    unit.valueA = 0.0f;
    unit.valueB = 0.5f;
    unit.torpedoEnabled = false;
    unit.kindSwitches[1] = true;
    const MGameUnitSnapshotFull taken(unit);
    const cBits bits = WriteBits(taken);
    // Level 0 (13) + 8 switches + value A's zero flag + value B's flag and 10 bits.
    EXPECT_EQ(bits.written, 13 + 8 + 1 + 11);

    cBitReader reader(bits.bytes.data(), static_cast<int32_t>(bits.bytes.size()));
    MGameUnitSnapshotFull read;
    read.Read(reader);
    MGameUnit other(&self);
    read.Apply(other);
    EXPECT_FALSE(other.torpedoEnabled);
    EXPECT_TRUE(other.artilleryEnabled);
    EXPECT_TRUE(other.kindSwitches[1]);
    EXPECT_TRUE(other.kindFlag);
    EXPECT_EQ(other.valueA, 0.0f);
    EXPECT_NEAR(other.valueB, 0.5f, 0.002f);

    // With the flag set value A spans pi (an angle), without it 1: 2.5 comes back only with it.
    for (const auto& [flag, sent, back] : {std::tuple{true, 2.5f, 2.5f}, std::tuple{false, 2.5f, 1.0f}}) {
        SCOPED_TRACE(flag);
        unit.kindFlag = flag;
        unit.valueA = sent;
        const cBits angle = WriteBits(MGameUnitSnapshotFull(unit));
        cBitReader again(angle.bytes.data(), static_cast<int32_t>(angle.bytes.size()));
        MGameUnitSnapshotFull copy;
        copy.Read(again);
        EXPECT_NEAR(copy.valueA, back, 0.005f);
    }
}

TEST_F(GameUnitSnapshotTest, HostileSnapshotsApplyWithoutHarm) {
    // Mode 3 reads two targets and sets only the head; unknown issuers and entities set nothing.
    for (uint8_t fill : {0x00, 0xFF, 0xA5, 0x5A}) {
        SCOPED_TRACE(fill);
        std::vector<uint8_t> bytes(64, fill);
        cBitReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
        MGameUnitSnapshotFull read;
        read.Read(reader);
        MGameUnit other(&self);
        other.AddOrder(&move, OrderTarget{});
        read.Apply(other);
        EXPECT_LE(other.GetOrderCount(), 1);
        EXPECT_GE(other.commandMode, 0);
        EXPECT_LE(other.commandMode, 2);
    }
}

TEST(OrderTargetTest, TheLastFieldKeepsItsBits) {
    OrderTarget target;
    target.SetArgument(-7);
    EXPECT_EQ(target.Argument(), -7);
    target.SetValue(1.5f);
    EXPECT_EQ(target.Value(), 1.5f);
    EXPECT_EQ(target.valueBits, 0x3FC00000u);
    target.SetArgument(0x7FC00001);
    EXPECT_EQ(target.Argument(), 0x7FC00001);
}

} // namespace
