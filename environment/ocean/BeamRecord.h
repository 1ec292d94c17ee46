#pragma once
// One shaft of sunlight under the water: where it hangs from the surface and when it was born and
// will have faded out (-1: not set).
struct cBeamRecord {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float birthTime = -1.0f;
    float endTime = -1.0f;
};
