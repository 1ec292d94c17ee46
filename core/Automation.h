#pragma once
// Minimal: the modes that the application's switches select and the load-test description; it
// lacks the screen actions, the scene walk, the automation log and the load test's watchdog.
//
// The automation object of unattended runs: mode 1 loads every class table for the model-pack
// build, mode 2 walks the scene list, mode 3 is the automated load test of one mission.
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>

class cAutomation : public cSingleton<cAutomation> {
public:
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeClasses = 1;
    static constexpr int32_t kModeScenes = 2;
    static constexpr int32_t kModeLoadTest = 3;

    cAutomation() = default;
    ~cAutomation() override = default;

    void SetClassesMode();
    void SetScenesMode();
    // Whether an automated run is in progress.
    bool IsActive() const { return mode != kModeOff; }

    int32_t mode = kModeOff;
    // Screen calls left before the next action.
    int32_t countdown = 50;
    // The campaign walked (in the load test, the mission's campaign).
    int32_t phase = 0;
    // The scene within the campaign (in the load test, the mission number minus 1).
    int32_t sceneIndex = 0;
    int32_t modeIndex = 0;
    bool entryPending = false;
};

cAutomation* GetAutomation();

// Starts the automated load test from its description: "LoadWaitQuit:<campaign>,<number>" (the
// first word and the campaign without regard to case) selects mode 3 with that mission; any other
// description leaves the mode off.
void StartLoadTest(const cString& description);
