#pragma once
// The puff centres of a model cloud. Its vertices are grouped by vertex colour (a group is one
// puff; pure white vertices belong to none); each puff's colour is replaced by the position of its
// centre, mapped into [0, 1] per axis over the model's bounding sphere, so that the cloud shader
// can light every puff as a ball.
#include <cstdint>
#include <vector>

// One mesh's vertices as stored: count vertices of stride bytes, a three-float position and a
// colour either packed (four bytes B, G, R, A as the device stores a colour) or as four floats
// (red, green, blue, alpha).
struct sPuffVertexData {
    uint8_t* data = nullptr;
    uint32_t stride = 0;
    uint32_t count = 0;
    uint32_t positionOffset = 0;
    uint32_t colourOffset = 0;
    bool floatColour = false;
};

// Rewrites the colours of every puff of the meshes, the groups and centres taken over all meshes
// together (a colour used in two meshes is one puff). radius is the model's bounding radius before
// scaling; a radius of 0 puts every centre at the middle (0.5). Returns the number of puffs.
int32_t EncodePuffCentres(const std::vector<sPuffVertexData>& meshes, float radius);
