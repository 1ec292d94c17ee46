#pragma once
// The flat shapes the tactical map lays over the sea to show ranges and zones, seen from above: a
// disc ("ACircle": a centre and 72 rim points every 5 degrees), a sector ("ACone": an apex and 73
// points over the opening angle, centred on +z) and a square ("StoredQuad", 1100 across) whose
// shader draws a command building's landing and capture rings. The discs and sectors are white at
// half alpha; the map's tinted planes between them give them their colour.
//
// Each returns a new object (one reference, the caller's), or null without memory or a renderer.
#include <cstdint>
#include <vector>

class c3dObject;

namespace map_overlay {

constexpr int32_t kRimPoints = 72;
constexpr float kQuadHalf = 550.0f;

// The rim of a disc of radius r (x, z pairs, k from 0): (r sin a, r cos a) at a = k x 5 degrees.
std::vector<float> CircleRim(float r);
// The rim of a sector of radius r and opening theta: 73 points (r cos a, r sin a) from
// a = pi/2 - theta/2 in steps of theta / 72.
std::vector<float> ConeRim(float r, float theta);
// The triangle indices of a fan over n rim points (centre 0), closed back to point 1 when asked.
std::vector<uint16_t> FanIndices(int32_t n, bool closed);

} // namespace map_overlay

c3dObject* CreateCircleObject(float r);
c3dObject* CreateConeObject(float r, float theta);
c3dObject* CreateZoneQuadObject();
