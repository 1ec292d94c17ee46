#pragma once
// The target of a unit order: an entity (named by its 16-bit id, with a cached pointer), a point
// in that entity's frame, a world point, or nothing (the world's origin). Its fields (with the
// value kept as bits) are those the order messages carry; this adds the look-ups of the entity.
#include "core/math/Vector3.h"
#include "net/messages/OrderTargetFields.h"

#include <cstdint>

class SEntity;

struct OrderTarget : OrderTargetFields {
    // The empty target: no entity, no point, the origin and value 0.
    OrderTarget() = default;
    // The target a message carried.
    explicit OrderTarget(const OrderTargetFields& fields) : OrderTargetFields(fields) {}
    // An entity target without point (a null entity gives the empty target).
    explicit OrderTarget(SEntity* target, int32_t argument = 0) { SetEntity(target, argument); }
    // A world point.
    explicit OrderTarget(const cVector3& worldPoint, int32_t argument = 0) { SetPoint(worldPoint, argument); }
    // A point in the entity's frame (a world point when the entity is null).
    OrderTarget(SEntity* target, const cVector3& offset, int32_t argument = 0) {
        SetEntityOffset(target, offset, argument);
    }

    void Clear() { *this = OrderTarget{}; }
    // The bots read the value as the target's range.
    float Range() const { return Value(); }
    void SetRange(float range) { SetValue(range); }
    // The entity itself, without a point; both flags clear and id 0 for a null entity.
    void SetEntity(SEntity* target, int32_t argument = 0);
    // The entity with the offset in its frame; without an entity the offset is a world point.
    void SetEntityOffset(SEntity* target, const cVector3& offset, int32_t argument = 0);
    // The entity named by the id, found through the object ids each time (so an entity that went
    // since is never handed out; the pointer kept is only used for entities without an id); null
    // without an entity.
    SEntity* GetEntity();
    // The world position: the offset through the entity's world matrix, the entity's position, the
    // world point, or the origin (also when the entity no longer resolves).
    cVector3 GetPosition();
    // Both name the same entity (or none) and their points lie within 1 of each other.
    bool IsSamePlace(OrderTarget& other);
    // A world point or an entity that is not a path.
    bool IsPlace();

    // The entity when it is a gun device (type 32), else null.
    static SEntity* AsGun(SEntity* entity);
};
