#pragma once
// A climb at full power until the plane is the given height above its target entity, or above the
// sea without one; far from the target it heads for it on the way up.
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

class GainAltitudeCmd : public PilotBotCmd {
public:
    static const PilotBotCmdFactory factory;

    GainAltitudeCmd(MPilotBot* bot, SEntity* target, float alt);
    // The base, then "target" and "alt".
    GainAltitudeCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "gainaltitude"; }
    int32_t GetKind() const override { return kKindFigure; }
    bool IsManoeuvre() const override { return true; }
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Update(float dt) override;
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;

    float Altitude() const { return alt; }

private:
    float alt = 0.0f;
};
