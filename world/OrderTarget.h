#pragma once
// The target of a unit order: an entity (named by its 16-bit id, with a cached pointer), a point
// in that entity's frame, a world point, or nothing (the world's origin). Its last field is one
// 32-bit value that orders read either as a float value or as an int argument: it is kept as bits
// and never converted between the two.
#include "core/math/Vector3.h"

#include <bit>
#include <cstdint>

class SEntity;

struct OrderTarget {
    // The empty target: no entity, no point, the origin and value 0.
    OrderTarget() = default;
    // An entity target without point (a null entity gives the empty target).
    explicit OrderTarget(SEntity* target, int32_t argument = 0) { SetEntity(target, argument); }
    // A world point.
    explicit OrderTarget(const cVector3& worldPoint, int32_t argument = 0) { SetPoint(worldPoint, argument); }
    // A point in the entity's frame (a world point when the entity is null).
    OrderTarget(SEntity* target, const cVector3& offset, int32_t argument = 0) {
        SetEntityOffset(target, offset, argument);
    }

    float Value() const { return std::bit_cast<float>(valueBits); }
    void SetValue(float value) { valueBits = std::bit_cast<uint32_t>(value); }
    int32_t Argument() const { return std::bit_cast<int32_t>(valueBits); }
    void SetArgument(int32_t argument) { valueBits = std::bit_cast<uint32_t>(argument); }

    void Clear() { *this = OrderTarget{}; }
    // The entity itself, without a point; both flags clear and id 0 for a null entity.
    void SetEntity(SEntity* target, int32_t argument = 0);
    // A world point: no entity, id 0.
    void SetPoint(const cVector3& worldPoint, int32_t argument = 0);
    // The entity with the offset in its frame; without an entity the offset is a world point.
    void SetEntityOffset(SEntity* target, const cVector3& offset, int32_t argument = 0);
    // The entity named by the id, found through the object ids (the cached pointer is refreshed
    // from it, so an entity that went since is never handed out); null without an entity.
    SEntity* GetEntity();
    // The world position: the offset through the entity's world matrix, the entity's position, the
    // world point, or the origin (also when the entity no longer resolves).
    cVector3 GetPosition();
    // The stored point, or the origin without one.
    cVector3 GetPoint() const { return hasPoint ? point : cVector3{}; }
    // Both name the same entity (or none) and their points lie within 1 of each other.
    bool IsSamePlace(OrderTarget& other);
    // A world point or an entity that is not a path.
    bool IsPlace();

    bool hasEntity = false;
    bool hasPoint = false;
    // The target's entity id, 0 when none.
    uint16_t entityId = 0;
    SEntity* entity = nullptr;
    // A world point, or for an entity target an offset in the entity's frame.
    cVector3 point;
    uint32_t valueBits = 0;
};
