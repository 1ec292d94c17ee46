#pragma once
// A manoeuvre that runs until its end condition is met, then takes itself off the pilot's stack.
// It owns the condition and saves it as its "condition" section (and nothing of the base).
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/PilotBotCmd.h"

#include <memory>

class ConditionedCmd : public PilotBotCmd {
public:
    // Every manoeuvre command carries this type.
    static constexpr int32_t kTypeId = 15;

    ConditionedCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition);
    // Reads the base and builds the condition from the "condition" section.
    ConditionedCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "conditioned"; }
    bool IsManoeuvre() const override { return true; }
    void Update(float dt) override { TestCondition(); }
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override { return condition != nullptr && condition->IsSound(); }

    BotCondition* Condition() const { return condition.get(); }

protected:
    // Removes the command once its condition is met (or when it has none, since nothing would
    // ever end it); true then.
    bool TestCondition();

private:
    std::unique_ptr<BotCondition> condition;
};
