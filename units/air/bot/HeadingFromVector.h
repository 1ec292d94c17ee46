#pragma once
// The compass heading of a horizontal offset, as the pilots steer by it: from +z towards +x,
// pi/2 - atan2(dz, dx), in [0, 2 pi).
float HeadingFromVector(float dx, float dz);
