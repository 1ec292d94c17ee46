#include "world/entity/RandomShake.h"

#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"

#include <cmath>

void cRandomShake::NewSegment() {
    segmentDuration = RandomFloat(0, durationMin, durationMax);
    const float amplitude = RandomFloat(0, amplitudeMin, amplitudeMax);
    timeInSegment = 0.0f;
    azimuth = AngleSum(azimuth, RandomFloat(0, 0.5f, kTwoPi - 0.5f));
    const float polar = RandomFloat(0, 0.0f, kPi);
    endPoint = {std::sin(azimuth) * std::sin(polar) * amplitude, std::cos(azimuth) * std::sin(polar) * amplitude,
                std::cos(polar) * amplitude};
    startPoint = currentOffset;
}

void cRandomShake::Evaluate() {
    const float c = FloatMin(timeInSegment / segmentDuration, 1.0f);
    const float k = 1.0f - c * c;
    currentOffset = endPoint + (startPoint - endPoint) * k;
    const float f = FloatMin(timeInSegment / fadeTime, 1.0f);
    currentOffset = currentOffset * (1.0f - f * f);
}

void cRandomShake::Update(float seconds) {
    if (timeInSegment > fadeTime) return;
    timeInSegment += seconds;
    while (!(segmentDuration > timeInSegment) && !(segmentDuration > remainingTime)) {
        const float rest = timeInSegment - segmentDuration;
        timeInSegment = segmentDuration;
        remainingTime -= segmentDuration;
        Evaluate();
        NewSegment();
        timeInSegment = rest;
        // A segment of no length would be crossed again at once, for ever.
        if (!(segmentDuration > 0.0f)) break;
    }
    Evaluate();
}
