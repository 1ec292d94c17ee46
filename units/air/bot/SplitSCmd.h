#pragma once
// A split S: roll inverted, pull through the bottom half of a loop and level out the opposite way,
// holding the speed it began with.
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class SplitSCmd : public PilotBotCmd {
public:
    static const PilotBotCmdFactory factory;

    explicit SplitSCmd(MPilotBot* bot);
    // The base, then "stage", "sign" and "spd".
    SplitSCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "split s"; }
    int32_t GetKind() const override { return kKindFigure; }
    bool IsManoeuvre() const override { return true; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;

    // 0 rolling inverted, 1 pulling down, 2 pulling out.
    int32_t Stage() const { return stage; }
    float Sign() const { return sign; }
    float Speed() const { return spd; }

private:
    int32_t stage = 0;
    // The side it rolls to: +1 or -1.
    float sign = 1.0f;
    float spd = 0.0f;
};
