#pragma once
// A state of an AI state machine: the machine enters it, updates it every frame while it is
// current and leaves it when it switches away.
class BotState {
public:
    BotState() = default;
    virtual ~BotState() = default;
    BotState(const BotState&) = delete;
    BotState& operator=(const BotState&) = delete;

    virtual void OnEnter() {}
    virtual void OnLeave() {}
    virtual void Update(float dt) {}
    virtual bool CanLeave() { return true; }
    // Draws what the state aims at with the debug drawing; nothing by default.
    virtual void DebugDraw() {}
};
