#pragma once
// A random wobble for cameras and planes. The offset travels in segments from its current point to
// a random point on a sphere of random radius, easing in (1 - c^2 of the way is still to go at
// the fraction c of a segment), and the whole offset fades out as the time in the segment
// approaches the fade time. Each new segment turns the azimuth by at least 0.5 rad either way, so
// consecutive targets never sit on the same side.
//
// The owner sets the amplitude and duration ranges, the fade time and the remaining time, then
// calls Update every frame and reads currentOffset. A zero duration range ends the segment walk
// of an Update instead of looping without end. Draws come from stream 0 of the calling
// thread's generator, so runs on different threads differ.
#include "core/math/Vector3.h"

class cRandomShake {
public:
    // Starts the next segment from the current offset toward a new random end point.
    void NewSegment();
    // Sets the current offset for the time in the segment, faded by the fade time.
    void Evaluate();
    // Advances by seconds, crossing into new segments while the remaining time allows; does
    // nothing once the time in the segment has passed the fade time.
    void Update(float seconds);

    cVector3 startPoint;
    cVector3 endPoint;
    cVector3 currentOffset;
    float timeInSegment = 0.0f;
    float segmentDuration = 0.0f;
    float remainingTime = 0.0f;
    float fadeTime = 0.0f;
    float amplitudeMin = 0.0f;
    float amplitudeMax = 0.0f;
    // Radians, wrapped into (-pi, pi].
    float azimuth = 0.0f;
    float durationMin = 0.0f;
    float durationMax = 0.0f;
};
