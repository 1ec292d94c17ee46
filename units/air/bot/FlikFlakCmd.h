#pragma once
// Weaving: climbing turns at the class's turn bank that change side every 2 to 3 s, at full power,
// until its condition is met.
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class FlikFlakCmd : public ConditionedCmd {
public:
    static const PilotBotCmdFactory factory;

    FlikFlakCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition);
    // Then "left" and "timer".
    FlikFlakCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "flikflak"; }
    int32_t GetKind() const override { return kKindFigure; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;

    bool Left() const { return left; }
    float Timer() const { return timer; }

private:
    // Seconds to the next change of side.
    float timer = 0.0f;
    bool left = false;
};
