#include "tools/cloud/CloudSphereWriter.h"

#include "files/ChunkWriter.h"
#include "tools/model/DemoModels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace cloudwriter {

std::vector<uint8_t> BuildSphereFile(const std::vector<std::vector<sSphere>>& groups) {
    cRefPtr<cByteSink> sink;
    sink.Attach(new cByteSink());
    {
        cChunkWriter writer(sink.Get());
        int32_t counter = 0;
        writer.BeginChunk(cString("Clouds"));
        for (const std::vector<sSphere>& group : groups) {
            writer.BeginChunk(cString("Resource"));
            writer.BeginChunk(cString("CloudSystem"));
            writer.WriteUInt32(static_cast<uint32_t>(group.size()), counter);
            for (const sSphere& s : group) {
                writer.WriteFloat(s.x, counter);
                writer.WriteFloat(s.y, counter);
                writer.WriteFloat(s.z, counter);
                writer.WriteFloat(s.radius, counter);
            }
            writer.EndChunk();
            writer.EndChunk();
        }
        writer.EndChunk();
    }
    return sink->bytes;
}

std::vector<sSphere> CloudShape(float length, float height, int32_t towers, uint32_t seed) {
    // A small linear congruential generator: the tool must give the same files on every machine.
    uint32_t state = seed * 2654435761u + 1u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<sSphere> spheres;
    const float baseRadius = height * 0.5f;
    const int32_t baseCount = std::max(1, static_cast<int32_t>(length / baseRadius));
    for (int32_t i = 0; i < baseCount; ++i) {
        const float t = baseCount > 1 ? static_cast<float>(i) / static_cast<float>(baseCount - 1) : 0.5f;
        spheres.push_back(
            {(t - 0.5f) * length, 0.0f, (next() - 0.5f) * baseRadius, baseRadius * (0.8f + 0.3f * next())});
    }
    for (int32_t i = 0; i < towers; ++i) {
        const float x = (next() - 0.5f) * length * 0.7f;
        const float r = baseRadius * (0.6f + 0.3f * next());
        spheres.push_back({x, baseRadius * (0.7f + 0.6f * next()), (next() - 0.5f) * baseRadius * 0.5f, r});
    }
    return spheres;
}

bool WriteDemoClouds(const std::string& folder) {
    struct sDemo {
        const char* file;
        float length, height;
        int32_t towers;
        uint32_t seed;
    };
    static constexpr sDemo kDemos[] = {
        {"clouds/cloud_small.msph", 600.0f, 200.0f, 1, 1},
        {"clouds/cloud_medium.msph", 1200.0f, 300.0f, 3, 2},
        {"clouds/cloud_big.msph", 2000.0f, 450.0f, 5, 3},
    };
    for (const sDemo& demo : kDemos) {
        const std::filesystem::path path = std::filesystem::path(folder) / demo.file;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const std::vector<uint8_t> bytes =
            BuildSphereFile({CloudShape(demo.length, demo.height, demo.towers, demo.seed)});
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return true;
}

} // namespace cloudwriter
