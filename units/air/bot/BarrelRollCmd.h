#pragma once
// A barrel roll: after a pull-up, a steady roll at full power with the stick eased back on the
// upright and inverted parts of the roll, until its condition is met.
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PullUpCmd.h"

class BarrelRollCmd : public PullUpCmd {
public:
    static const PilotBotCmdFactory factory;

    BarrelRollCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition);
    // Then "barrelRollSpeed" and "started".
    BarrelRollCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "barrelroll"; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    float FigureValue() const override { return 30.0f; }

    float RollSpeed() const { return barrelRollSpeed; }

private:
    // The roll input, signed the way the plane already banks.
    float barrelRollSpeed = 0.0f;
};
