#pragma once
// The destroyer of the ship fixture, named "raider", standing in a spatial grid of its own as one
// hull part: a box 10 m wide, 8 m high and 20 m long about its origin, in which a segment finds
// hull section 0 (zone 13), as the model's geometry does. Shells fly at it along +z.
#include "units/naval/ShipFixture.h"

#include "core/RefCounted.h"
#include "core/math/BoundingBox.h"
#include "scene/3dNode.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <memory>

class ShipTargetFixture : public ShipFixture {
protected:
    static constexpr int32_t kSectionZone = 13;

    void SetUp() override {
        ShipFixture::SetUp();
        model.Attach(new c3dNode(cString("ship")));
        for (const char* name : {"front", "back", "hajobelso", "fizika_00"})
            model->AddChild(new c3dNode(cString(name)));
        ship = std::make_unique<MDestroyerShip>();
        ship->SetName("raider");
        ship->SetVehicleClass(shipClass.Get());
        ship->AddToScene(nullptr, world.get(), cMatrix4{});
        ship->modelRoot = model.Get();
        ship->maxSpeed = shipClass->maxSpeed;
        ship->maxHP = ship->hp = 1000.0f;
        ship->active = true;
        ship->CreateHull(scene.get());
        item = std::make_unique<cSpatialGridItem>(ship.get());
        section.SetBox({-5.0f, 0.0f, -10.0f}, {5.0f, 8.0f, 10.0f});
        item->AddShape(&section);
        item->SetLocalBoxFromShapes();
        grid.Insert(item.get(), nullptr, false);
    }
    void TearDown() override {
        grid.Remove(item.get());
        ship.reset();
        world.reset();
        model.Reset();
        ShipFixture::TearDown();
    }

    // Hit where the segment enters the box, in hull section 0.
    class HullPartBox : public cGridShape {
    public:
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            cVector3 lo, hi, entry;
            GetBox(lo, hi);
            if (!SegmentBoxEntry(entry, lo, hi, start, end)) return false;
            hit.hitPoint = entry;
            hit.zone = kSectionZone;
            hit.value = 0;
            return true;
        }
    };

    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
    cRefPtr<c3dNode> model;
    cSpatialGrid grid;
    HullPartBox section;
    std::unique_ptr<cSpatialGridItem> item;
};
