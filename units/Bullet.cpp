#include "units/Bullet.h"

#include "units/BulletClass.h"

#include <cmath>

const cShotInfo* MBullet::GetShotInfo() {
    shotInfo.firingUnit = part.Owner();
    shotInfo.decalClass = bulletClass ? bulletClass->landscapeDecalClass : -1;
    shotInfo.ownerType = part.ownerType;
    shotInfo.partyIndex = part.partyIndex;
    shotInfo.playerIndex = part.playerIndex;
    shotInfo.weaponKind = bulletClass ? bulletClass->InitialType() : 0;
    return &shotInfo;
}

MBullet::~MBullet() {
    // Cleared first: the class that this release destroys looks for projectiles still pointing
    // at it.
    bulletClass = nullptr;
    ReleaseRef(heldClass);
}

void MBullet::SetBulletClass(MBulletClass* cls) {
    bulletClass = cls;
    SetRef(heldClass, cls);
}

void MBullet::ForgetBulletClass() {
    bulletClass = nullptr;
    heldClass = nullptr;
}

void MBullet::StorePrevious() {
    part.previousPosition = part.lastPosition;
    part.lastPosition = GetWorldPosition();
}

void MBullet::CatchUp(float seconds) {
    constexpr int32_t kMaxSteps = 200;
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    int32_t steps = static_cast<int32_t>(seconds / kStep);
    float rest = seconds - static_cast<float>(steps) * kStep;
    if (steps > kMaxSteps) {
        steps = kMaxSteps;
        rest = 0.0f;
    }
    for (int32_t i = 0; i < steps && !ended && !removalPending; ++i) {
        Move(kStep);
        StorePrevious();
        Advance(kStep);
    }
    if (rest > 0.0f && !ended && !removalPending) Move(rest);
}
