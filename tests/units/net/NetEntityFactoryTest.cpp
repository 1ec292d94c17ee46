#include "units/net/NetEntityFactory.h"

#include "core/RefCounted.h"
#include "net/messages/CreateMsgs.h"
#include "support/MessageFields.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

namespace {

// The message as a peer receives it.
template <class M> std::unique_ptr<M> RoundTrip(M& message) {
    const WrittenBits written = WriteMessage(message);
    EXPECT_TRUE(written.written);
    std::unique_ptr<MMultiMsg> received = ReadMessage(written.bytes);
    auto* typed = dynamic_cast<M*>(received.get());
    if (!typed) return nullptr;
    received.release();
    return std::unique_ptr<M>(typed);
}

TEST(NetEntityFactory, CreationBuildsTheUnitOfTheClass) {
    MShipCreateMsg ship;
    ship.unitId = 321;
    ship.classId = 3;
    ship.hasName = true;
    ship.name = "Haruna";
    EXPECT_EQ(MNetEntityFactory::CreateEntity(ship), nullptr);

    cIdReplacementTable* table = GetIdReplacementTable();
    table->ClassSlots().Resize(8);
    cRefPtr<MVehicleClass> vehicleClass;
    vehicleClass.Attach(new MVehicleClass(3, "units.haruna"));
    table->ClassSlots().Set(3, vehicleClass.Get());
    std::unique_ptr<MShipCreateMsg> received = RoundTrip(ship);
    ASSERT_NE(received, nullptr);
    std::unique_ptr<SEntity> entity = MNetEntityFactory::CreateEntity(*received);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->Id(), 321);
    EXPECT_STREQ(entity->GetName(), "Haruna");
    EXPECT_EQ(received->GetExtraRecord(), &received->extra);
    EXPECT_EQ(received->GetAirBaseRecord(), nullptr);
    EXPECT_NE(MMothershipCreateMsg().GetAirBaseRecord(), nullptr);

    MPlaneCreateMsg plane;
    plane.classId = 3;
    plane.position = {10.0f, 20.0f, 30.0f};
    std::unique_ptr<SEntity> planeEntity = MNetEntityFactory::CreateEntity(plane);
    ASSERT_NE(planeEntity, nullptr);
    EXPECT_EQ(planeEntity->localMatrix.Translation().y, 20.0f);
    table->ClassSlots().Resize(0);
}

} // namespace
