#pragma once
// The hand-over hold: while a player takes over the pilot seat of a squadron leader, its pilot
// flies the wings and nose level with at least "LeaveAlonePwr" of power (on the water: power off
// or full, as the stick stands) until the seat-transfer flag clears. It is not a manoeuvre: it
// leaves through the pilot's ordinary pop rule, and only once a wingman has held it for more than
// ten decisions; a leader's hold lasts until its condition ends it.
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class LeaveAloneCmd : public ConditionedCmd {
public:
    static const PilotBotCmdFactory factory;
    // Decisions a wingman holds before the hold may be popped.
    static constexpr int32_t kMinHold = 10;

    LeaveAloneCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition);
    LeaveAloneCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "leavealone"; }
    int32_t GetKind() const override { return 3; }
    bool IsManoeuvre() const override { return false; }
    bool AllowsTakeoff() const override { return false; }
    bool CanBePopped() const override { return count > kMinHold; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // A fresh decision clock; the squadron's leader stops dropping with the others and nothing is
    // left pending to drop.
    void OnActivate() override;
    // The leader's drop with the others comes back if enough planes still carry ordnance.
    void LeaveState() override;
    // The avoidance words, then "leavealone".
    std::string GetDebugText() const override;
    void Update(float dt) override;

    int32_t Count() const { return count; }

private:
    int32_t count = 0;
};
