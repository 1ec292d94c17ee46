#pragma once
// The entity of one catapult of a ship (type code 40): a gun with one barrel whose shot is a
// seaplane. On request it spawns a one-plane squadron of the ship's launch class on its carriage,
// turns toward the wanted heading, raises its rail, runs the carriage forward, throws the plane off
// and comes back; one launch cycle takes 8 s. Its stock of planes is its ammunition.
//
// The host (and single play) decides a launch and tells the clients the plane and the heading; each
// machine then replays the same sequence from the launch's world step, so a client that hears of it
// late joins it part-way through.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "scene/3dNode.h"
#include "units/devices/Gun.h"

#include <cstdint>
#include <functional>
#include <memory>

class CPropTree;
class MCatapult;
class MCatapultFireMsg;
class cClearingEntityLink;

class MCatapultMount : public MGun {
public:
    static constexpr int32_t kTypeCode = 40;
    // One launch cycle: the barrel's reload after a launch.
    static constexpr float kCycleTime = 8.0f;
    static constexpr float kStepTime = 0.05f;
    // Both axes this close to their targets (0.01 degree) jump onto them.
    static constexpr float kSnapAngle = 0.00017453294f;

    // Builds the launched unit from its spawn table at the catapult's world matrix under the name;
    // tests put their own in place of the world's.
    using PlaneSpawner =
        std::function<SEntity*(MCatapultMount& catapult, const CPropTree& table, const cMatrix4& at, const char* name)>;
    static PlaneSpawner& Spawner();

    explicit MCatapultMount(bool lowRange = true, int32_t wantedId = 0);
    ~MCatapultMount() override;

    // --- Overrides ---
    bool IsType(int32_t code) const override { return code == kTypeCode || MGun::IsType(code); }
    // Not destroyed, a plane in stock, the ship below its class's limit of launched planes and the
    // barrel's cycle over. The argument is ignored: a catapult always waits for its cycle.
    bool CanFire(bool checkReload = true) const override;
    // Spawns the plane when CanFire allows; a host tells the ship's observers.
    bool FireIfReady() override;
    // The request, the launch sequence, the turning and the barrel's cycle, each world step.
    void StepInWorld(float dt) override;
    // One barrel, the rest pose from the mount, the carriage home and the rail's nodes.
    void InitModel() override;
    // The nodes the rail poses. A catapult class without a model of its own is drawn by the ship's
    // model: its "base" and "barrel" nodes, the top one placed at the mount. When the ship's model
    // has neither (or the class has a model that was not built), an empty node named after the
    // class stands for the catapult, at the mount under the ship's node.
    void AttachNodes();
    // The node made when no model carries the catapult, or null.
    c3dNode* OwnNode() const { return ownNode.Get(); }
    // The gun's frame, then the pose of the rail and of a plane still on it.
    void UpdateFrame(float frameTime) override;
    // MT_CATAPULT_FIRE starts a client's launch; the rest go to the gun.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The gun's fields, then "_catapult".
    void Save(cPropertySink& visitor) const override;
    // "_catapult" after the gun's section; a catapult saved empty stays blocked until Refill.
    void LoadSavedGun(const cScriptValue& entityTable) override;

    // --- The ship's use ---
    // The ship's ready test.
    bool IsReady(int32_t) const { return CanFire(); }
    // The heading a plane leaves along when the wanted one is asked: the wanted heading brought
    // into the mount's firing arcs.
    float LaunchDirection(float wantedHeading) const { return ClampToArcs(wantedHeading); }
    // Asks for a launch toward the heading (mount yaw, radians) when CanFire allows.
    void Launch(float heading);
    bool IsLaunching() const { return launchTick >= 0; }

    // --- Stock ---
    void SetAmmo(int32_t n) {
        ammo = orgAmmo = n;
        ammoFromClass = false;
    }
    // The full stock again; a barrel blocked by an empty save is free once more.
    void Refill();
    // The plane of the running launch while it waits on the carriage, else null.
    SEntity* GetPlaneOnCatapult() const;
    // The launched unit (the squadron), null when none or gone.
    SEntity* LaunchedUnit() const;

    // --- The launch ---
    // Spawns the one-plane squadron of the ship's launch class and starts the launch now.
    SEntity* SpawnPlane();
    // Starts a launch that began at world step k: the cycle runs from there and a plane leaves
    // the stock.
    void StartLaunch(int32_t k);
    // One step of the sequence at world step `step` (see the .cpp).
    void Advance(int32_t step);
    // Turns the rail toward its targets and moves the carriage for dt.
    void Move(float dt);
    void StorePrevious();
    // The heading in (-pi, pi] brought into the firing arcs of the mount: itself inside one, the
    // nearest arc bound outside them; the rest yaw when the mount has no arcs.
    float ClampToArcs(float heading) const;
    // The launch timing for a heading c: h, v, l and s of the sequence.
    struct Timing {
        float h = 0.0f;
        float v = 0.0f;
        float l = 0.0f;
        float s = 0.0f;
    };
    Timing LaunchTiming(float c) const;
    // The rail's rotation and the carriage point in the world: where a plane on it sits.
    cMatrix4 PlaneMatrixOnRail();

    const MCatapult* CatapultClass() const;

    int32_t ammo = 0;
    int32_t orgAmmo = 0;
    bool startLaunch = false;
    float launchHeading = 0.0f;
    int32_t launchTick = -1;
    bool announced = false;
    bool enabled = true;
    float restYaw = 0.0f;
    float restPitch = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float prevYaw = 0.0f;
    float prevPitch = 0.0f;
    float targetYaw = 0.0f;
    float targetPitch = 0.0f;
    float carriage = 0.0f;
    float prevCarriage = 0.0f;
    float carriageSpeed = 0.0f;
    // Whether the ammunition is still the class's default (no SetAmmo, no save): the second phase
    // fills it.
    bool ammoFromClass = true;

private:
    // The launch heading is not finite: none of the sequence's targets may become NaN.
    void SetLaunchHeading(float heading);
    void SetLaunched(SEntity* unit);
    std::unique_ptr<cClearingEntityLink> launched;
    cRefPtr<c3dNode> ownNode;
};
