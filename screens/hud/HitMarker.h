#pragma once
// The gun sight's hit marker: a short mark round the crosshair for each hit the player's shots
// score, a longer one in another colour when the hit destroyed its target. A kill's mark is not cut
// short by a later hit.
#include <cstdint>

class cHitMarker {
public:
    enum Mark : int32_t { kNone = 0, kHit = 1, kKill = 2 };
    static constexpr float kHitSeconds = 0.4f;
    static constexpr float kKillSeconds = 1.5f;

    void OnHit(bool killed);
    void Step(float dt);
    Mark Shown() const { return left > 0.0f ? mark : kNone; }

private:
    Mark mark = kNone;
    float left = 0.0f;
};
