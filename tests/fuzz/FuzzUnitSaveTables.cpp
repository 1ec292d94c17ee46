// Runs the input as saved text in the game's script state and reads what it left as the unit
// framework reads outside data: the id allocators' "entIDcont" sections of a mission save, the
// "MarkerClasses" table, from the strings of "Nodes", model node names as damage variants, and the
// saved sections of a catapult ("Catapult"), a deck lift ("Elevator"), a target drogue ("Drogue")
// and two landing ships ("_landingship" and "_ship" of "LandingShip" and "LandingShip2"), each of
// which then steps.
#include "FuzzGame.h"
#include "app/Game.h"
#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceKinds.h"
#include "units/markers/MarkerClass.h"
#include "units/naval/LandingShip.h"
#include "units/weapons/CargoElevator.h"
#include "units/weapons/DummyTargetVehicle.h"
#include "world/entity/IdAllocator.h"
#include "world/scene/EntityModel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(200000);
    runner.SetMemoryLimit(16u << 20);
    if (!runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) return 0;
    const cScriptValue globals = game.Context().Globals();

    ResetIdPools();
    {
        cScriptTableReader reader(globals.Field("entIDcont"));
        LoadIdPools(reader);
    }
    // The pools still hand out ids in range.
    for (int i = 0; i < 3; ++i) {
        GetEntityIdAllocator(true).Allocate(0, nullptr);
        GetEntityIdAllocator(false).Allocate(0, nullptr);
    }
    ResetIdPools();

    LoadMarkerClasses();
    ClearMarkerClasses();

    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(new cSceneGeometryInstance());
    c3dNode* root = new c3dNode(cString("root"));
    instance->SetRootNode(root);
    const cScriptValue nodes = globals.Field("Nodes");
    cScriptValue key, value;
    int32_t count = 0;
    for (bool more = nodes.First(key, value); more && count < 256; more = nodes.Next(key, value)) {
        if (!value.IsString()) continue;
        root->AddChild(new c3dNode(cString(value.ToString())));
        ++count;
    }
    {
        MEntityModel model(nullptr, instance.Get());
        for (int32_t index : {-1, 0, 1, 63, 64, 1000})
            model.SelectVariant(index);
    }
    instance.Reset();
    root->Detach();

    {
        cRefPtr<MCatapult> catapultClass;
        catapultClass.Attach(new MCatapult());
        catapultClass->horzRotSpeed = 0.5f;
        cRefPtr<MVehicleClass> unitClass;
        unitClass.Attach(new MVehicleClass());
        unitClass->catapultMaxLaunchedPlanes = 1;
        MVehicle unit;
        unit.SetVehicleClass(unitClass.Get());
        std::unique_ptr<SEntity> made = catapultClass->CreateEntity(0);
        auto* catapult = static_cast<MCatapultMount*>(made.release());
        catapult->SetParent(&unit);
        catapult->InitModel();
        catapult->LoadSavedGun(globals.Field("Catapult"));
        for (int32_t i = 0; i < 4; ++i) {
            catapult->StepInWorld(0.05f);
            catapult->UpdateFrame(0.05f);
        }

        MCargoElevator lift;
        lift.Init(cVector3{}, 2.0f, 10.0f, nullptr);
        lift.Load(globals.Field("Elevator"));
        lift.SyncClientSpeed(true, 3.0f);
        for (int32_t i = 0; i < 4; ++i)
            lift.Update(0.05f);

        MDummyTargetVehicle drogue;
        drogue.ReadSaveRecord(globals.Field("Drogue"));
        drogue.Step(0.05f);

        // A ramp to turn, and the landing step's timers and ramp run from what was read.
        cRefPtr<c3dNode> ramp;
        ramp.Attach(new c3dNode(cString("rampa1")));
        for (const char* name : {"LandingShip", "LandingShip2"}) {
            MLandingShip landingShip;
            landingShip.active = true;
            landingShip.rampParts.push_back({ramp.Get(), ramp->GetLocalMatrix(), 0.0f, -1.5707964f});
            landingShip.ReadSaveRecord(globals.Field(name).Field("_landingship"));
            // The ship's own section, with its command part's values and head order.
            landingShip.CreateCommandPart();
            cScriptTableReader shipReader(globals.Field(name).Field("_ship"));
            landingShip.ReadSavedShip(shipReader);
            for (int32_t i = 0; i < 4; ++i)
                landingShip.StepLanding(0.05f, 0.05f * static_cast<float>(i), i % 2 == 0);
        }
    }
    return 0;
}
