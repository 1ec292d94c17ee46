#pragma once
// The timed pieces of a cut-scene: the common base of key points and actions, and the key point of
// an animation's curve.
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>

class EngineMovieTimedElement {
public:
    explicit EngineMovieTimedElement(float time) : ActivateTime(time) {}

    // Seconds on the cut-scene clock.
    float ActivateTime;
    cString Comment;
};

// A key point: the curve passes PointPos at ActivateTime. The handles are points in world space:
// the tangent arriving is PointPos - InTangent, the one leaving PointPos - OutTangent.
class EngineMoviePoint : public EngineMovieTimedElement {
public:
    // The handles of a point made from a position lie (50, 0, 50) below it on x and z.
    static constexpr float kDefaultHandleOffset = 50.0f;

    EngineMoviePoint(int32_t type, float time, const cString& comment, const cVector3& position, float alpha,
                     const cVector3& inTangent, const cVector3& outTangent)
        : EngineMovieTimedElement(time), PointPos(position), Alpha(alpha), InTangent(inTangent), OutTangent(outTangent),
          PointType(type) {
        Comment = comment;
    }
    explicit EngineMoviePoint(float time) : EngineMovieTimedElement(time) {}
    EngineMoviePoint(const cVector3& position, float time)
        : EngineMovieTimedElement(time), PointPos(position),
          InTangent(position - cVector3{kDefaultHandleOffset, 0.0f, kDefaultHandleOffset}),
          OutTangent(position - cVector3{kDefaultHandleOffset, 0.0f, kDefaultHandleOffset}) {}

    cVector3 PointPos;
    // Roll in degrees.
    float Alpha = 0.0f;
    cVector3 InTangent;
    cVector3 OutTangent;
    // Kept and written back; the curve does not read it.
    int32_t PointType = 1;
};
