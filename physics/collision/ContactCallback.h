#pragma once
// The per-body contact path: a body's owner may give it a callback whose interest mask is compared
// with the other shape's group bits; after each collision stage the callback hears of every
// touching shape pair that passed, with the world points on the first body and one normal.
#include "physics/Vec3.h"

#include <cstdint>

namespace Dyn {

class Shape;

struct ShapeContactReport {
    const Shape* ownShape = nullptr;
    const Shape* otherShape = nullptr;
    Vec3 points[4];
    Vec3 normal;
    int32_t count = 0;
};

class ContactCallback {
public:
    explicit ContactCallback(uint32_t interestMask = 0xFFFFFFFFu) : interestMask(interestMask) {}
    virtual void OnContact(const ShapeContactReport& report) = 0;

    uint32_t interestMask;

protected:
    ~ContactCallback() = default;
};

} // namespace Dyn
