#pragma once
// The launch key of a ship or submarine that carries units: a press launches one (the message goes
// to the vessel), and a key still held a second later hands the controls to the launched unit once
// the vessel reports it ready. Letting go first keeps the player on the vessel.
#include <cstdint>

class cLaunchFollow {
public:
    // What a frame asks of the vessel.
    struct sActions {
        // Clear the vessel's launched-unit slot and send the launch.
        bool launch = false;
        bool follow = false;
        // The key went up before the unit was followed: clear the launched-unit slot.
        bool letGo = false;
    };

    // pressed: the key went down this frame; held: it is down. ready: the vessel reports the unit
    // of its launched-unit slot ready to take the controls.
    sActions Step(bool pressed, bool held, float dt, bool ready);
    void Reset() { timer = -1.0f; }
    bool Idle() const { return timer < 0.0f; }
    float Timer() const { return timer; }

    // How long the key is held before the controls follow the launched unit.
    static constexpr float kFollowDelay = 1.0f;

private:
    // Seconds since the launch, -1 when idle.
    float timer = -1.0f;
};
