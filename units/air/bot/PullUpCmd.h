#pragma once
// A conditioned manoeuvre that first pulls the nose up to a pitch safe for the plane's height:
// wings level, then back on the stick until the nose passes the reference pitch with little bank.
#include "units/air/bot/ConditionedCmd.h"

class PullUpCmd : public ConditionedCmd {
public:
    PullUpCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition);
    // Then "safePitch", "refPitch" and "started".
    PullUpCmd(MPilotBot* bot, cPropertyVisitor& reader);

    const char* GetName() const override { return "pullup"; }
    int32_t GetKind() const override { return kKindFigure; }
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    // A figure value of the manoeuvre kind; nothing reads it yet.
    virtual float FigureValue() const { return 10.0f; }

    float RefPitch() const { return refPitch; }
    float SafePitch() const { return safePitch; }
    bool Started() const { return started; }

protected:
    // One decision of the pull-up; true once it is over.
    bool PullUp();

    float refPitch = 0.0f;
    float safePitch = 0.0f;
    // The pull-up phase is over.
    bool started = false;
};
