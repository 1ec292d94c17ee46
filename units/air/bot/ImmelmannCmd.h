#pragma once
// A half loop: wings level first, then full back stick over the top until the nose comes down
// below 10 degrees on the way out, when the figure is over.
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class ImmelmannCmd : public PilotBotCmd {
public:
    static const PilotBotCmdFactory factory;

    explicit ImmelmannCmd(MPilotBot* bot);
    // The base, then "stage".
    ImmelmannCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "immelmann"; }
    int32_t GetKind() const override { return kKindFigure; }
    bool IsManoeuvre() const override { return true; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override { return stage >= 0 && stage <= 2; }

    // 0 levelling the wings, 1 pulling up, 2 over the top.
    int32_t Stage() const { return stage; }

private:
    int32_t stage = 0;
};
