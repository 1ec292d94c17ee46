#pragma once
// Minimal: the fields, the entity and point setters and the empty target; no position query.
//
// The target of a unit order: an entity, a world point, or nothing. Its last field is one 32-bit
// value that orders read either as a float value or as an int argument: it is kept as bits and
// never converted between the two.
#include "core/math/Vector3.h"

#include <bit>
#include <cstdint>

class SEntity;

struct OrderTarget {
    float Value() const { return std::bit_cast<float>(valueBits); }
    void SetValue(float value) { valueBits = std::bit_cast<uint32_t>(value); }
    int32_t Argument() const { return std::bit_cast<int32_t>(valueBits); }
    void SetArgument(int32_t argument) { valueBits = std::bit_cast<uint32_t>(argument); }

    // The entity itself, without a point.
    void SetEntity(SEntity* target, int32_t argument);
    // The entity with point as an offset in its frame; without an entity, point is a world point.
    void SetEntityAt(SEntity* target, const cVector3& local, int32_t argument);
    // A world point: the entity, its id and the value are cleared.
    void SetPoint(const cVector3& worldPoint);
    // No entity, no point, the zero point and value 0.
    void Clear() { *this = OrderTarget{}; }

    bool hasEntity = false;
    bool hasPoint = false;
    // The target's entity id, 0 when none.
    uint16_t entityId = 0;
    SEntity* entity = nullptr;
    // A world point, or for an entity target an offset in the entity's frame.
    cVector3 point;
    uint32_t valueBits = 0;
};
