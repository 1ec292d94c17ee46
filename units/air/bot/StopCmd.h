#pragma once
// The "stop" order flown: power off, air brake out, sticks centred. It never ends by itself: the
// pilot takes it off once the squadron's order is no longer "stop".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class StopCmd : public PilotBotCmd {
public:
    static const PilotBotCmdFactory factory;

    explicit StopCmd(MPilotBot* bot);
    StopCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "stop"; }
    int32_t GetKind() const override { return kKindStop; }
    bool AllowsTakeoff() const override { return false; }
    int32_t MatchesOrder() const override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
};
