#pragma once
// The mechanical-looking counters of the plane and ship HUDs: a row of digit wheels that follow a
// target value with a damped motion and turn like an odometer. The units wheel turns continuously
// with the fraction; each higher wheel turns only while every wheel below it shows 9.
//
// Each wheel is a GUI quad textured with a vertical strip of twelve digit cells; the counter
// computes every wheel's texture window, which the GUI writes into the quad's vertices.
#include <cstddef>
#include <cstdint>
#include <vector>

struct cDigitWheel {
    // The wheel's source rectangle in the texture.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    // The quad's four texture coordinates (u, v), clockwise from the top left.
    float texCoords[4][2] = {};
};

class cDigitCounter {
public:
    // wheelCount wheels, wheel 0 showing the units, wheel 1 the tens and so on.
    explicit cDigitCounter(int32_t wheelCount);

    // Moves the shown value toward target (rounded to a whole number) over dt seconds.
    void Update(float target, float dt);
    // Sets every wheel for value at once.
    void SetShown(float value);

    float Shown() const { return shown; }
    float Speed() const { return speed; }
    bool Started() const { return started; }
    int32_t WheelCount() const { return static_cast<int32_t>(wheels.size()); }
    cDigitWheel& Wheel(int32_t i) { return wheels[static_cast<size_t>(i)]; }
    const cDigitWheel& Wheel(int32_t i) const { return wheels[static_cast<size_t>(i)]; }

private:
    std::vector<cDigitWheel> wheels;
    float shown = 0.0f;
    float speed = 0.0f;
    bool started = false;
};
