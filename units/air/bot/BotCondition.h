#pragma once
// The end conditions of the pilots' manoeuvres: a manoeuvre pushed on a pilot's command stack runs
// until the condition it owns reports that it is over. The manoeuvre deletes its condition with
// itself, and saves it with itself; a saved condition is rebuilt by its "type".
#include "core/math/Vector3.h"

#include "world/entity/ClearingEntityLink.h"

#include <memory>

class SEntity;
class cPropertySink;
class cPropertyVisitor;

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
    // Reads the condition's own values from the reader's current group; a missing value keeps the
    // one the condition was built with.
    virtual void Load(cPropertyVisitor& reader) = 0;
    virtual void Save(cPropertySink& writer) const = 0;
    // False when loaded values can never let the condition be met (a heading or angle that is not
    // a number): the manoeuvre would hold the plane for ever, so its command is left out.
    virtual bool IsSound() const { return true; }
};

// Builds the condition that the current group of the reader holds (its "type", compared without
// regard to case), loaded; null for a type that names no condition. A timed condition nests the one
// it wraps: depth counts the nesting, and a chain deeper than kMaxConditionNesting is refused
// (saved text can make a group contain itself).
constexpr int32_t kMaxConditionNesting = 8;
std::unique_ptr<BotCondition> CreateBotCondition(cPropertyVisitor& reader, int32_t depth = 0);

// Over once the world time passes the deadline.
class SimpleTimedCondition : public BotCondition {
public:
    // Runs for the duration from now.
    explicit SimpleTimedCondition(float duration);

    bool Test() override;
    const char* TypeName() const override { return "simpletimed"; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    float Deadline() const { return deadline; }

private:
    float deadline;
};

// Over once the world time passes the deadline, or earlier when the wrapped condition is.
class TimedCondition : public BotCondition {
public:
    TimedCondition(std::unique_ptr<BotCondition> inner, float duration, int32_t depth = 0);

    bool Test() override;
    const char* TypeName() const override { return "timed"; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    float Deadline() const { return deadline; }
    BotCondition* Inner() const { return inner.get(); }
    bool IsSound() const override { return !inner || inner->IsSound(); }

private:
    std::unique_ptr<BotCondition> inner;
    float deadline;
    // How deep inside other timed conditions this one sits (bounds the nesting of a load).
    int32_t depth;
};

// A condition that looks at one entity: in every use the plane that flies the manoeuvre. The link
// lets go when the entity is deleted; a condition whose entity is gone answers true, since the
// manoeuvre has no one left to fly it.
class BotEntityCondition : public BotCondition {
public:
    explicit BotEntityCondition(SEntity* entity) { Link(entity); }

    SEntity* Entity() const { return entity ? entity->Target() : nullptr; }

protected:
    // "pID" (when the entity is a game entity), then "type".
    void SaveEntity(cPropertySink& writer) const;
    // Re-links the entity saved under "pID", when the key is there.
    void LoadEntity(cPropertyVisitor& reader);

private:
    void Link(SEntity* target);

    // A link is bound to its entity for life: a loaded entity takes a new one.
    std::unique_ptr<cClearingEntityLink> entity;
};

// Over once the point lies more than 45 degrees off the entity's nose, or behind it (heights are
// ignored).
class BotTurnAwayCondition : public BotEntityCondition {
public:
    BotTurnAwayCondition(SEntity* entity, float x, float y, float z) : BotEntityCondition(entity), point{x, y, z} {}

    bool Test() override;
    const char* TypeName() const override { return "turnAway"; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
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
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    const cVector3& Point() const { return point; }
    float Dist2() const { return dist2; }

private:
    cVector3 point;
    float dist2;
};

// Over once the entity's heading is within the angle of the heading (compass radians).
class TurnToHeadingCondition : public BotEntityCondition {
public:
    TurnToHeadingCondition(SEntity* entity, float heading, float angle)
        : BotEntityCondition(entity), heading(heading), angle(angle) {}

    bool Test() override;
    const char* TypeName() const override { return "turnToHdg"; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    bool IsSound() const override;

private:
    float heading;
    float angle;
};

// Over once the point lies within the angle of the entity's heading.
class TurnToCondition : public BotEntityCondition {
public:
    TurnToCondition(SEntity* entity, const cVector3& point, float angle)
        : BotEntityCondition(entity), point(point), angle(angle) {}

    bool Test() override;
    const char* TypeName() const override { return "turnTo"; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    bool IsSound() const override;

private:
    cVector3 point;
    float angle;
};

class MPlane;

// Over once the plane's seat hand-over is done (its seat-transfer flag is clear), or the plane is
// gone. Only the pilot builds it; it is saved under "planeID" without a "type", so a saved one is
// never rebuilt (the pilot builds a new one while the flag stays set).
class PlaneFlagCondition : public BotCondition {
public:
    explicit PlaneFlagCondition(MPlane* plane);
    ~PlaneFlagCondition() override;

    bool Test() override;
    const char* TypeName() const override { return ""; }
    void Load(cPropertyVisitor& reader) override;
    void Save(cPropertySink& writer) const override;
    MPlane* Plane() const;

private:
    std::unique_ptr<cClearingEntityLink> plane;
};
