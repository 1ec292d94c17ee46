#pragma once
// The end conditions of the pilots' manoeuvres: a manoeuvre pushed on a pilot's command stack runs
// until the condition it owns reports that it is over. The manoeuvre deletes its condition with
// itself.
#include "core/math/Vector3.h"

#include "world/entity/ClearingEntityLink.h"

class SEntity;

class BotCondition {
public:
    BotCondition() = default;
    virtual ~BotCondition() = default;
    BotCondition(const BotCondition&) = delete;
    BotCondition& operator=(const BotCondition&) = delete;

    // True when the manoeuvre that owns the condition is over.
    virtual bool Test() = 0;
    // The "type" it is saved under.
    virtual const char* TypeName() const = 0;
};

// A condition that looks at one entity: in every use the plane that flies the manoeuvre. The link
// lets go when the entity is deleted; a condition whose entity is gone answers true, since the
// manoeuvre has no one left to fly it.
class BotEntityCondition : public BotCondition {
public:
    explicit BotEntityCondition(SEntity* entity) : entity(entity) {}

    SEntity* Entity() const { return entity.Target(); }

private:
    cClearingEntityLink entity;
};

// Over once the point lies more than 45 degrees off the entity's nose, or behind it (heights are
// ignored).
class BotTurnAwayCondition : public BotEntityCondition {
public:
    BotTurnAwayCondition(SEntity* entity, float x, float y, float z) : BotEntityCondition(entity), point{x, y, z} {}

    bool Test() override;
    const char* TypeName() const override { return "turnAway"; }
    const cVector3& Point() const { return point; }

private:
    cVector3 point;
};

// Over once the entity is at least the distance from the point, measured flat.
class BotFarAwayCondition : public BotEntityCondition {
public:
    BotFarAwayCondition(SEntity* entity, const cVector3& point, float distance)
        : BotEntityCondition(entity), point(point), dist2(distance * distance) {}

    bool Test() override;
    const char* TypeName() const override { return "farAway"; }
    const cVector3& Point() const { return point; }
    float Dist2() const { return dist2; }

private:
    cVector3 point;
    float dist2;
};
