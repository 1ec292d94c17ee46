#pragma once
// The fields of a unit order's target as the order messages carry them: an entity (named by its
// 16-bit id, with the pointer the sender held, which never travels), a point in that entity's
// frame or a world point, and one 32-bit value that orders read either as a float value or as an
// int argument: it is kept as bits and never converted between the two. The world's OrderTarget
// adds what needs the entities.
#include "core/math/Vector3.h"

#include <bit>
#include <cstdint>

class SEntity;

struct OrderTargetFields {
    float Value() const { return std::bit_cast<float>(valueBits); }
    void SetValue(float value) { valueBits = std::bit_cast<uint32_t>(value); }
    int32_t Argument() const { return std::bit_cast<int32_t>(valueBits); }
    void SetArgument(int32_t argument) { valueBits = std::bit_cast<uint32_t>(argument); }

    // A world point: no entity, id 0.
    void SetPoint(const cVector3& worldPoint, int32_t argument = 0) {
        hasEntity = false;
        entity = nullptr;
        entityId = 0;
        hasPoint = true;
        point = worldPoint;
        SetArgument(argument);
    }
    // The stored point, or the origin without one.
    cVector3 GetPoint() const { return hasPoint ? point : cVector3{}; }

    bool hasEntity = false;
    bool hasPoint = false;
    // The target's entity id, 0 when none.
    uint16_t entityId = 0;
    SEntity* entity = nullptr;
    // A world point, or for an entity target an offset in the entity's frame.
    cVector3 point;
    uint32_t valueBits = 0;
};
