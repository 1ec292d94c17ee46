#include "units/CloudPuffCentres.h"

#include <cstring>

namespace {

struct sColour {
    float r, g, b, a;
    bool operator==(const sColour&) const = default;
};

struct sGroup {
    sColour colour;
    double sum[3];
    uint32_t count;
    float centre[3];
};

sColour ReadColour(const sPuffVertexData& mesh, const uint8_t* vertex) {
    const uint8_t* at = vertex + mesh.colourOffset;
    uint8_t bytes[4];
    if (mesh.floatColour) {
        float channels[4];
        std::memcpy(channels, at, sizeof(channels));
        // Float channels go through the byte the packed colour would hold.
        for (int32_t i = 0; i < 4; ++i) {
            const float scaled = channels[i] * 255.0f;
            bytes[i] = scaled > 0.0f ? (scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled)) : 0;
        }
        return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    }
    std::memcpy(bytes, at, 4);
    return {bytes[2] / 255.0f, bytes[1] / 255.0f, bytes[0] / 255.0f, bytes[3] / 255.0f};
}

sGroup* FindGroup(std::vector<sGroup>& groups, const sColour& colour) {
    for (sGroup& group : groups)
        if (group.colour == colour) return &group;
    return nullptr;
}

// The centre's coordinate as a byte of its place in [-radius, radius].
uint8_t CentreByte(float c, float radius) {
    const float unit = radius != 0.0f ? (c + radius) / (2.0f * radius) : 0.5f;
    const float scaled = unit * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

} // namespace

int32_t EncodePuffCentres(const std::vector<sPuffVertexData>& meshes, float radius) {
    static constexpr sColour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<sGroup> groups;
    for (const sPuffVertexData& mesh : meshes) {
        for (uint32_t i = 0; i < mesh.count; ++i) {
            const uint8_t* vertex = mesh.data + static_cast<size_t>(i) * mesh.stride;
            const sColour colour = ReadColour(mesh, vertex);
            if (colour == kWhite) continue;
            float position[3];
            std::memcpy(position, vertex + mesh.positionOffset, sizeof(position));
            sGroup* group = FindGroup(groups, colour);
            if (!group) {
                groups.push_back({colour, {0.0, 0.0, 0.0}, 0, {0.0f, 0.0f, 0.0f}});
                group = &groups.back();
            }
            for (int32_t k = 0; k < 3; ++k)
                group->sum[k] += position[k];
            ++group->count;
        }
    }
    for (sGroup& group : groups)
        for (int32_t k = 0; k < 3; ++k)
            group.centre[k] = static_cast<float>(group.sum[k] / group.count);

    for (const sPuffVertexData& mesh : meshes) {
        for (uint32_t i = 0; i < mesh.count; ++i) {
            uint8_t* vertex = mesh.data + static_cast<size_t>(i) * mesh.stride;
            const sGroup* group = FindGroup(groups, ReadColour(mesh, vertex));
            if (!group) continue;
            const uint8_t u = CentreByte(group->centre[0], radius);
            const uint8_t v = CentreByte(group->centre[1], radius);
            const uint8_t w = CentreByte(group->centre[2], radius);
            uint8_t* at = vertex + mesh.colourOffset;
            if (mesh.floatColour) {
                const float channels[4] = {u / 255.0f, v / 255.0f, w / 255.0f, 1.0f / 255.0f};
                std::memcpy(at, channels, sizeof(channels));
            } else {
                const uint8_t bytes[4] = {w, v, u, 1};
                std::memcpy(at, bytes, sizeof(bytes));
            }
        }
    }
    return static_cast<int32_t>(groups.size());
}
