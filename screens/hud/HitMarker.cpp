#include "screens/hud/HitMarker.h"

void cHitMarker::OnHit(bool killed) {
    if (killed) {
        mark = kKill;
        left = kKillSeconds;
        return;
    }
    if (Shown() == kKill) return;
    mark = kHit;
    left = kHitSeconds;
}

void cHitMarker::Step(float dt) {
    if (dt > 0.0f) left -= dt;
    if (left <= 0.0f) {
        left = 0.0f;
        mark = kNone;
    }
}
