#pragma once
// Minimal: the operations a weapon mount asks of its gunners (a value handed to all of them, a
// target, a skill level, an idle step, a target test and the torpedo gunner's value) with neutral answers; the
// bot kinds, their aiming and their error model are not there yet.
//
// A bot: the computer's hand on one weapon mount (one per kind of target), or on a whole plane
// (the pilot bot).
#include <cstdint>

class SEntity;

class MBot {
public:
    MBot() = default;
    virtual ~MBot() = default;
    MBot(const MBot&) = delete;
    MBot& operator=(const MBot&) = delete;

    // The value every gunner of a mount receives together (ForEachGunner).
    virtual void Notify(int32_t value) { lastNotified = value; }
    virtual void SetTarget(SEntity* entity) { target = entity; }
    // The second argument that follows a target for some bots.
    virtual void SetTargetArgument(int32_t argument) { targetArgument = argument; }
    // One step without a target; its answer is the bot's state.
    virtual int32_t Idle() {
        ++idleCalls;
        return idleAnswer;
    }
    // The skill level (0 to 5) the bot reads its tuning at; 1 until its unit gives one.
    virtual void SetLevel(int32_t value) { level = value; }
    // Whether the bot would engage the entity.
    virtual bool CanEngage(SEntity* entity) { return entity != nullptr && engages; }
    virtual float Value() const { return value; }

    SEntity* target = nullptr;
    int32_t level = 1;
    int32_t targetArgument = 0;
    int32_t lastNotified = 0;
    int32_t idleCalls = 0;
    int32_t idleAnswer = 0;
    bool engages = true;
    float value = 1.0f;
};
