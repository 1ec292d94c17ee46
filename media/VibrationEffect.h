#pragma once
// A vibration effect: one motor driven at a strength that runs down with the game's frame time.
// The effect system makes them; the game controller that takes one owns it. Three kinds: a
// constant strength for a time (the largest float: endless), a strength fading linearly to 0, and
// a pulse alternating between two strengths.
#include <cfloat>
#include <cstdint>

class cVibrationEffect {
public:
    virtual ~cVibrationEffect() = default;
    virtual int32_t GetMotor() const = 0;
    virtual float GetStrength() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void Advance(float time) = 0;
};

class cConstantVibration : public cVibrationEffect {
public:
    static constexpr float kEndless = FLT_MAX;
    cConstantVibration(int32_t motor, float strength, float time) : motor(motor), strength(strength), remaining(time) {}
    int32_t GetMotor() const override { return motor; }
    float GetStrength() const override { return strength; }
    bool IsFinished() const override { return remaining <= 0.0f; }
    void Advance(float time) override {
        if (remaining != kEndless) remaining -= time;
    }

private:
    int32_t motor;
    float strength;
    float remaining;
};

class cFadingVibration : public cVibrationEffect {
public:
    cFadingVibration(int32_t motor, float strength, float duration)
        : motor(motor), strength(strength), duration(duration) {}
    int32_t GetMotor() const override { return motor; }
    float GetStrength() const override;
    bool IsFinished() const override { return elapsed >= duration; }
    void Advance(float time) override { elapsed += time; }

private:
    int32_t motor;
    float strength;
    float duration;
    float elapsed = 0.0f;
};

class cPulsingVibration : public cVibrationEffect {
public:
    // Mode 0 starts each period with strength A for time A, then B for time B; mode 1 starts with B.
    cPulsingVibration(int32_t motor, int32_t mode, float strengthA, float strengthB, float timeA, float timeB,
                      float duration)
        : motor(motor), mode(mode), strengthA(strengthA), strengthB(strengthB), timeA(timeA), timeB(timeB),
          duration(duration) {}
    int32_t GetMotor() const override { return motor; }
    float GetStrength() const override;
    bool IsFinished() const override { return time >= duration; }
    void Advance(float dt) override;

private:
    int32_t motor;
    int32_t mode;
    float strengthA;
    float strengthB;
    float timeA;
    float timeB;
    float duration;
    float time = 0.0f;
};
