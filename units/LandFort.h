#pragma once
// Minimal: the type, the category, the class link and the notice of a lost weapon mount; it lacks
// fire, smoke and explosions, the damage sections of installations, the physics body, the orders,
// the command building's inferior failure, the damaged model and its save.
//
// The land fort: the fixed ground installation of an island (a gun emplacement, bunker or
// building). Without the class's "Fortress" switch it falls when its last weapon mount is lost.
#include "units/Vehicle.h"

class MLandFortClass;

class MLandFort : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 27;

    explicit MLandFort(bool lowRange = true, int32_t wantedId = 0) : MVehicle(lowRange, wantedId) {
        SetTypeCode(kTypeCode);
    }

    // True for 0, 1, 2, 4, 5 and 27.
    bool IsType(int32_t code) const override {
        return code == 2 || code == 4 || code == kTypeCode || MVehicle::IsType(code);
    }
    int32_t GetCategory() const override { return 15; }

    // The class's "Fortress" switch: lost mounts never bring such a fort down.
    bool IsFortress() const;
    // Asked by a weapon mount of the fort that was destroyed: once every child entity is dead the
    // fort is too. A dead fort ignores it.
    void OnChildDestroyed();
};
