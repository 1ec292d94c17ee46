#pragma once
// The base of every state of a plane AI command: the command it flies for, whether its part of
// the manoeuvre is done, and the entities it watches (each through a link that lets go when the
// entity is deleted). The ship AI's states share only BotState.
#include "units/air/bot/BotState.h"

#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>
#include <vector>

class PilotBotCmd;
class SEntity;

class PilotBotState : public BotState {
public:
    explicit PilotBotState(PilotBotCmd* owner = nullptr) : owner(owner) {}

    // True for the formation-keeping state only.
    virtual bool IsFollow() const { return false; }

    PilotBotCmd* Owner() const { return owner; }
    bool IsDone() const { return done; }
    void SetDone(bool value) { done = value; }

    // The watched entities: the count is exact, new slots are empty, surplus ones are released
    // from the end.
    void ResizeLinks(int32_t count);
    int32_t LinkCount() const { return static_cast<int32_t>(links.size()); }
    // The entity of the slot; null for an empty slot, a deleted entity or a slot out of range.
    SEntity* LinkedEntity(int32_t slot) const;
    // Links the entity in the slot (null empties it); nothing for a slot out of range.
    void SetLink(int32_t slot, SEntity* entity);

protected:
    PilotBotCmd* owner;
    bool done = false;

private:
    std::vector<std::unique_ptr<cClearingEntityLink>> links;
};
