#pragma once
// Real bomb-platform entities under a plane, built from a small class table run in the test's game
// script (or the game's context): DeviceClass[n] is a bomb platform of Bullets[n] for each kind a plane carries.
#include "app/ClassTableSteps.h"
#include "support/GameScript.h"
#include "support/ScriptText.h"
#include "units/air/Plane.h"
#include "units/devices/DeviceClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/RocketClass.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

class PlaneLoadout {
public:
    // The device classes of the table.
    static constexpr int32_t kBombs = 3;
    static constexpr int32_t kTorpedo = 4;
    static constexpr int32_t kDepthCharge = 5;
    static constexpr int32_t kParatroopers = 6;
    static constexpr int32_t kRockets = 7;
    static constexpr int32_t kDummyKamikaze = 8;

    // withWorld: the game gets a world's list, which torpedoes and depth charges need to be made
    // at all. Every ordnance made then joins it, and the world deletes the whole tree of each at
    // its end: the planes must go before the game does.
    explicit PlaneLoadout(cGameScript& script, bool withWorld = false) : PlaneLoadout(script.Game(), withWorld) {}
    explicit PlaneLoadout(GGame& game, bool withWorld = false) {
        ClearClassRegistries();
        if (withWorld && !game.world.worldObjects) game.world.worldObjects = std::make_unique<WorldOperator>();
        EXPECT_TRUE(RunScriptText(
            game.Context(), "Bullets = {[3] = {Type = 'Bomb', Name = 'Bomb 250kg'},\n"
                            "           [4] = {Type = 'Torpedo', Name = 'Mk13'},\n"
                            "           [5] = {Type = 'DepthCharge', Name = 'Mk17', DiveSpeed = 2},\n"
                            "           [6] = {Type = 'Paratrooper', Name = 'Troops'},\n"
                            "           [7] = {Type = 'Rocket', Name = 'HVAR'},\n"
                            "           [8] = {Type = 'DummyKamikazePlane', Name = 'Decoy'}}\n"
                            "DeviceClass = {}\n"
                            "for n = 3, 8 do\n"
                            "  DeviceClass[n] = {Type = 'BombPlatform', RepeatTime = 0.6, Bullet = {{Bullet = n}}}\n"
                            "end\n"));
    }
    ~PlaneLoadout() {
        // The platforms keep their device classes alive as long as they are; the planes (and
        // with them the platforms) may go before or after the loadout.
        dropped.clear();
        for (MDeviceClass* held : classes)
            held->Release();
        ClearClassRegistries();
    }
    PlaneLoadout(const PlaneLoadout&) = delete;
    PlaneLoadout& operator=(const PlaneLoadout&) = delete;

    // A platform of DeviceClass[deviceClass] on the plane's mount with the load, in single play;
    // a bomb hangs from it unless it carries rockets (those stay in the stock).
    MBombPlatformEntity* Mount(MPlane& plane, int32_t deviceClass, int32_t ammo, int32_t mount = 0) {
        MDeviceClass* cls = GetDeviceClass(deviceClass, false);
        if (!cls) return nullptr;
        // The first look-up made the class: its reference is the test's to release.
        if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
        std::unique_ptr<SEntity> made = cls->CreateEntity(mount);
        auto* platform = MBombPlatformEntity::FromEntity(made.get());
        if (!platform) return nullptr;
        made.release()->SetParent(&plane);
        platform->platformIndex = mount;
        platform->sessionOverride = 0;
        platform->SetAmmo(ammo);
        platform->GenerateBomb();
        return platform;
    }

    // The rocket class of the table, for the values the table does not set (the guidance).
    MRocketClass* Rockets() const {
        MDeviceClass* cls = GetDeviceClass(kRockets, false);
        return cls ? dynamic_cast<MRocketClass*>(cls->GetDefaultBulletClass()) : nullptr;
    }

    // One platform step: a pending drop request whose time has come releases the hanging bomb,
    // which the test then keeps.
    void Step(MBombPlatformEntity& platform, float dt = 0.05f) {
        MBombEntity* before = platform.HangingBomb();
        platform.StepPlatform(dt);
        if (before && before->parent != &platform) dropped.emplace_back(before);
    }

    // Drops every bomb hanging on the platform (straight down, no spread); the test keeps them.
    void Empty(MBombPlatformEntity& platform) {
        while (MBombEntity* bomb = platform.HangingBomb()) {
            platform.DropBomb(true, 0.0f, 0.0f);
            dropped.emplace_back(bomb);
        }
        // A rocket platform keeps its rockets in the stock.
        while (platform.TakeRocket()) {
        }
    }

    // The bombs let go meanwhile (they left the platform and belong to the test).
    std::vector<std::unique_ptr<SEntity>> dropped;

private:
    std::vector<MDeviceClass*> classes;
};
