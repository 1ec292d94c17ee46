#pragma once
// Minimal: the orders that scripts set and read, and a launch station that is a ready switch and
// takes the next plane by making it active; the hangar, the slots, the stock, the runways and the
// take-off itself are not there yet, and nothing steps the launch watchers but a caller of
// StepLaunchers.
//
// A unit that keeps and launches planes: airfields and carriers.
#include "units/Vehicle.h"
#include "units/air/squadron/PlaneSquadronLauncher.h"

#include <cstdint>
#include <memory>
#include <vector>

class MPlane;

class MAirBase : public MVehicle {
public:
    using MVehicle::MVehicle;
    ~MAirBase() override;

    // The air base of the entity, or null when it is none.
    static MAirBase* FromEntity(SEntity* entity) { return dynamic_cast<MAirBase*>(entity); }

    // Stores orders that differ from the stored ones and posts them to every machine; the orders
    // already stored post nothing.
    void SetOrders(bool first, bool second, int32_t value);
    bool FirstOrder() const { return firstOrder; }
    bool SecondOrder() const { return secondOrder; }
    int32_t OrderValue() const { return orderValue; }

    // --- Launching ---
    // The launch station (runway or lift) can take a plane now.
    bool LaunchStationReady() const { return launchReady; }
    void SetLaunchStationReady(bool ready) { launchReady = ready; }
    // The station takes the plane as its next one: it leaves the hangar.
    void TakeNextPlane(MPlane* plane);
    // The game ids of the planes the station took, in order.
    const std::vector<int32_t>& LaunchedPlaneIds() const { return launchedIds; }
    // The base's per-step list of launch watchers.
    void AttachLauncher(std::unique_ptr<MPlaneSquadronLauncher> launcher);
    void StepLaunchers(float dt);
    int32_t LauncherCount() const { return static_cast<int32_t>(launchers.size()); }

private:
    bool firstOrder = false;
    bool secondOrder = false;
    int32_t orderValue = 0;
    bool launchReady = true;
    std::vector<int32_t> launchedIds;
    std::vector<std::unique_ptr<MPlaneSquadronLauncher>> launchers;
};
