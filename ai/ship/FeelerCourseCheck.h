#pragma once
// The first of the helm's checks after it has written its order: which of the feelers' hits the
// course it plans actually meets. A ship lying stopped forgets the hits of obstacles right over its
// feelers' starts (a ship alongside, a beach it lies on): they are no way it is about to run into,
// and would only hold its thrust back when it wants to get under way. A ship under way sweeps the
// turn it is about to make (or its straight course when the turn is small) against the obstacle
// of every hit feeler and records how far along the course each is met.
#include "ai/ship/NavigatorFeelers.h"

#include <array>
#include <cstdint>
#include <vector>

class FeelerCourseCheck {
public:
    // Stopped and slower than this (m/s), the hits over the feelers' starts are cleared.
    static constexpr float kStillSpeed = 1.0f;
    // A heading error beyond this (5 degrees) is swept round the turning circle, a smaller one
    // along the straight course.
    static constexpr float kTurnError = 0.08726646f;
    // The turning arc is swept as chords of at most 15 degrees.
    static constexpr float kChordAngle = 0.2617994f;

    struct Input {
        // 0 stop, 1 ahead, 2 astern.
        int32_t travelMode = 0;
        float forwardSpeed = 0.0f;
        cVector2 position;
        // The ship's heading, reversed astern, and the heading the helm wants.
        float travelHeading = 0.0f;
        float desiredHeading = 0.0f;
        float turnRadius = 400.0f;
        // How far the straight course reaches.
        float reach = 300.0f;
        // The land the feelers met (null: no land test).
        const CourseProbe* probe = nullptr;
    };

    static void Run(std::array<Feeler, 12>& feelers, const Input& in);
    // The course the helm plans, as a polyline from the ship's position: the arc of the turning
    // circle on the side of the turn through the heading error, or the straight course of the reach.
    static void PlannedCourse(const Input& in, std::vector<cVector2>& points);
};
