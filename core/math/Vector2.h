#pragma once
// Plane vector of the map and heading computations: x and y in single precision. A compass
// heading is measured in this plane from +y (0) toward +x (pi/2).

struct cVector2 {
    float x = 0.0f;
    float y = 0.0f;

    // sqrt(x^2 + y^2), and 0 for vectors whose squared length is at most 1e-10.
    float Length() const;
    // Compass heading in [0, 2 pi): (0, 1) is 0, (1, 0) is pi/2.
    float Heading() const;
};
