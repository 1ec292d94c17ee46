#pragma once
// A small world for placing new units: a 10,000-unit square playfield centred on the origin and
// stand-in vehicles the test puts where it wants them, of the party it names.
#include "ai/map/AiMap.h"
#include "core/math/Matrix4.h"
#include "units/Vehicle.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SpawnWorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        world.playfield.Setup(kGameModeSingle, {}, 10000.0f, 10000.0f);
    }
    void TearDown() override {
        for (auto& unit : units)
            world.worldObjects->LeaveTypeList(EntityType::kVehicle, unit.get());
        units.clear();
        GetAiMap()->Reset();
        world.worldObjects.reset();
    }

    MVehicle* AddUnit(int32_t party, const cVector3& at) {
        units.push_back(std::make_unique<MVehicle>());
        MVehicle* unit = units.back().get();
        unit->party = party;
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        unit->SetWorldMatrix(m);
        world.worldObjects->JoinTypeList(EntityType::kVehicle, unit);
        return unit;
    }

    GameWorld world;
    std::vector<std::unique_ptr<MVehicle>> units;
};
