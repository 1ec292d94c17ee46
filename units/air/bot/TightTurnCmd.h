#pragma once
// A hard turn to one side at full power, wings banked to 90 degrees and the stick pulled as far as
// the bank allows, until its condition is met. It turns at once: no pull-up first.
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PullUpCmd.h"

class TightTurnCmd : public PullUpCmd {
public:
    static const PilotBotCmdFactory factory;

    TightTurnCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition, bool left);
    // Then "left".
    TightTurnCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "tightturn"; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    float FigureValue() const override;

    bool Left() const { return left; }

private:
    bool left = false;
};
