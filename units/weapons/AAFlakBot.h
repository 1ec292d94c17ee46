#pragma once
// The gunner of a flak gun: it leads its target and adds a per-shot error in heading, pitch and
// burst distance, redrawn after every shot of the gun. A draw is "good" with the level's
// GoodRatio (errors between the level's minimum and maximum), else "bad" (between the maximum and
// the bad value). The distance error rides to the shells on the gun's MFlakGenParam, so they burst
// that much nearer or farther.
#include "units/Bot.h"

class MGun;
class cPropertySink;
class cPropertyVisitor;
struct AAFlakBotParams;

class MAAFlakBot : public MBot {
public:
    // The turret fires within this of the aim, heading and pitch each (1 degree).
    static constexpr float kFireWindow = 0.0174533f;
    // Against a ship an aim below this pitch is moved to (pitch - 0.02) / 2: -0.1 becomes -0.06.
    static constexpr float kLowAim = -0.02f;

    explicit MAAFlakBot(const MBotClass* botClass) : MBot(botClass) {}
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    bool CanTarget(SEntity* entity) override;
    void ClearTarget() override;
    void SetTargetEntity(SEntity* entity) override;
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MAAFlakBot"; }
    const AAFlakBotParams& Params() const;

    // New errors for the next shot, handed to the gun in a new MFlakGenParam.
    void DrawShotErrors();
    // The pitch the turret is sent to for the erroneous pitch: never below the horizon against a
    // plane, (pitch - 0.02) / 2 below -0.02 against anything else.
    static float LowAim(float pitch, bool plane);

    // The "_bot" section (lastDrawTime is not saved: the first shot after loading redraws).
    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    float horzAngleError = 0.0f;
    float vertAngleError = 0.0f;
    float distError = 0.0f;
    float lastDrawTime = 0.0f;
    MGun* gun = nullptr;
    // Whether the last draw was a good shot, and the last step's fire decision (tests read them).
    bool lastGood = false;
    bool firing = false;
};
