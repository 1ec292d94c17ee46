// Orders given to a unit travel as command messages: applied at once in single play and on the
// host, applied by the host for a client; a plane target stands for its squadron, and the unit's
// AI group hears of the order where it is given.
#include "../naval/ShipFixture.h"

#include "ai/AiGroup.h"
#include "net/messages/EntityControlMsgs.h"
#include "support/SessionPair.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/net/NetEntity.h"
#include "world/update/WorldClock.h"

#include <vector>

namespace {

class NetCommand : public ShipFixture {
protected:
    void TearDown() override {
        MNetEntity::UseSession(nullptr);
        MMultiPlayer::SetTransportFactories({});
        ShipFixture::TearDown();
    }
    // The moveto points of the ship's queue, in queue order.
    std::vector<float> QueuedZ() {
        std::vector<float> z;
        MShipGameUnit& command = *ship->gameUnit;
        for (int32_t i = 0; i < command.GetOrderCount(); ++i)
            z.push_back(command.orders[static_cast<size_t>(i)].target.GetPoint().z);
        return z;
    }
};

UnitOrderType* MoveTo() {
    return &g_orderKinds.moveto;
}

} // namespace

TEST_F(NetCommand, InSinglePlayTheOrderIsAppliedAtOnceAndItsArgumentReplacesTheQueue) {
    Launch();
    MNetEntity::PostCommand(ship.get(), MoveTo(), OrderTarget(cVector3{0.0f, 0.0f, 500.0f}), 0);
    MNetEntity::PostCommand(ship.get(), MoveTo(), OrderTarget(cVector3{0.0f, 0.0f, 900.0f}), 0);
    EXPECT_EQ(QueuedZ(), (std::vector<float>{500.0f, 900.0f})) << "without the argument the order joins the queue";
    MNetEntity::PostCommand(ship.get(), MoveTo(), OrderTarget(cVector3{0.0f, 0.0f, -300.0f}), 1);
    EXPECT_EQ(QueuedZ(), (std::vector<float>{-300.0f})) << "with it the order replaces the queue";
    // The message names the order by its prototype: one unknown to the table is not given.
    MNetEntity::PostCommand(ship.get(), nullptr, OrderTarget(cVector3{}), 1);
    EXPECT_EQ(QueuedZ(), (std::vector<float>{-300.0f}));
}

TEST_F(NetCommand, APlaneTargetStandsForItsSquadronAndTheGroupHearsOfTheOrder) {
    Launch();
    AiGroup group;
    ship->aiGroup = &group;
    MPlane plane;
    plane.active = true;
    MPlaneSquadron squadron;
    squadron.SetPlane(0, &plane);
    ASSERT_EQ(plane.Squadron(), &squadron);
    OrderTarget atPlane(&plane, cVector3{5.0f, 0.0f, 5.0f});
    MNetEntity::PostCommand(ship.get(), &g_orderKinds.attackmove, atPlane, 1);
    EXPECT_EQ(group.lastOrder, &g_orderKinds.attackmove);
    EXPECT_EQ(group.lastTarget.GetEntity(), &squadron);
    EXPECT_FALSE(group.lastTarget.hasPoint) << "the squadron itself, without the plane's offset";
    ASSERT_EQ(ship->gameUnit->GetOrderCount(), 1);
    EXPECT_EQ(ship->gameUnit->orders[0].target.GetEntity(), &squadron);
    ship->aiGroup = nullptr;
    squadron.SetPlane(0, nullptr);
}

TEST_F(NetCommand, AClientsOrderGoesToTheHostWhichAppliesIt) {
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    struct sCommand {
        uint16_t entityId;
        uint32_t orderId;
        bool argument;
        float z;
    };
    std::vector<sCommand> atHost;
    std::vector<int32_t> atClient;
    Launch();
    pair.HostSession().SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        if (auto* command = dynamic_cast<MCommandMsg*>(&m)) {
            atHost.push_back({command->entityId, command->orderId, command->argument, command->target.point.z});
            // Host and client share the ship here: the host's handling shows on it.
            MNetEntity::UseSession(&pair.HostSession());
            MNetEntity::OnCommand(ship.get(), *command);
        }
        result = MMultiPlayer::kDone;
    });
    pair.ClientSession(client).SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        atClient.push_back(m.type);
        result = MMultiPlayer::kDone;
    });

    AiGroup group;
    ship->aiGroup = &group;
    MNetEntity::UseSession(&pair.ClientSession(client));
    MNetEntity::PostCommand(ship.get(), MoveTo(), OrderTarget(cVector3{0.0f, 0.0f, 700.0f}), 1);
    EXPECT_EQ(ship->gameUnit->GetOrderCount(), 0) << "a client leaves the order to the host";
    EXPECT_EQ(group.memberOrders, 1) << "but its group hears of the order at once";
    ship->aiGroup = nullptr;
    pair.Frames(10);
    ASSERT_EQ(atHost.size(), 1u);
    EXPECT_EQ(atHost[0].entityId, ship->Id());
    EXPECT_EQ(atHost[0].orderId, static_cast<uint32_t>(MoveTo()->Id()));
    EXPECT_TRUE(atHost[0].argument);
    EXPECT_FLOAT_EQ(atHost[0].z, 700.0f);
    EXPECT_EQ(QueuedZ(), (std::vector<float>{700.0f}));

    // The host applies its own order at once and sends no command on: the observers learn of the
    // queue itself.
    ship->GetNetEntity()->AddObserver(&pair.host->game.slots[1]);
    MNetEntity::UseSession(&pair.HostSession());
    MNetEntity::PostCommand(ship.get(), MoveTo(), OrderTarget(cVector3{0.0f, 0.0f, 100.0f}), 1);
    EXPECT_EQ(QueuedZ(), (std::vector<float>{100.0f}));
    pair.Frames(10);
    EXPECT_EQ(atHost.size(), 1u);
    EXPECT_EQ(std::count(atClient.begin(), atClient.end(), MT_COMMAND), 0);
    EXPECT_NE(std::count(atClient.begin(), atClient.end(), MT_GAMEUNIT_SETCMD), 0);
}
