// Runs the input as saved text in the game's script state and loads the table "Saved" as a pilot's
// saved command stack onto a fixture fighter, then lets the pilot fly what it loaded for a few
// seconds: every entry must either load into a command fit to fly or be left out.
#include "FuzzGame.h"
#include "app/Game.h"
#include "world/update/WorldClock.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/air/Plane.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/EntityScriptIds.h"

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFuzzGame session;
    if (!session.IsOpen()) return 0;
    GGame& game = session.Game();
    InstallEntityScriptCallbacks();
    SetWorldTime(50.0f);

    auto* cls = new MPlaneClass(VehicleKind::Fighter);
    cls->stallSpd = 40.0f;
    cls->maxSpd = 160.0f;
    cls->travelSpeed = 120.0f;
    cls->rollSpd = 2.2f;
    cls->rollAccel = 4.0f;
    cls->turnRoll = 1.0f;
    cls->pitchMaxforceLimit = 0.5f;
    cls->reducedClimbAngle = 0.2f;
    {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls);
        cMatrix4 at;
        at.SetTranslation({0.0f, 1500.0f, 0.0f});
        plane->SetLocalMatrix(at);
        plane->InitPlane();
        plane->SetStateRaw(7);
        plane->Dynamics().SetForwardSpeed(120.0f);
        plane->active = true;

        cSavedTextRunner runner;
        runner.SetInstructionLimit(200000);
        runner.SetMemoryLimit(16u << 20);
        // The plane is there for "pID" and "target" references to name: as the global "Plane".
        char prelude[48];
        const int length = std::snprintf(prelude, sizeof prelude, "Plane = %d ", plane->Id());
        runner.Run(game.Context().State(), prelude, static_cast<size_t>(length), "prelude");
        if (runner.Run(game.Context().State(), reinterpret_cast<const char*>(data), size, "fuzz")) {
            MPilotBot bot(plane.get());
            {
                cScriptTableReader reader(game.Context().Globals().Field("Saved"));
                bot.LoadCommands(reader);
            }
            for (int32_t step = 0; step < 60 && !plane->IsDead(); ++step) {
                bot.Update(0.05f);
                plane->Step(0.05f);
            }
        }
    }
    cls->Release();
    SetWorldTime(0.0f);
    return 0;
}
