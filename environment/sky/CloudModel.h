#pragma once
// The shape and lighting of one particle cloud class: puffs scattered without overlap inside the
// spheres of a sphere file, lit per channel with self-shadowing, smoothing and a height gradient.
// Every cloud instance of the class draws a copy of it.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/BoundingBox.h"
#include "core/math/Vector3.h"
#include "environment/sky/CloudPuff.h"
#include "environment/sky/CloudSphereFile.h"

#include <cstdint>
#include <vector>

class cCloudSystem;
class cMaterial;
class cScene;

class cCloudModel : public cRefCounted {
public:
    // Four vertices a puff: more puffs would overflow the instances' 16-bit indices.
    static constexpr int32_t kMaxPuffs = 16383;

    // Builds the material ("cloud.mshd" with the texture in slot 0, the system as its owner), reads
    // the sphere file and scatters the puffs. A missing or damaged file leaves fewer spheres (and
    // no puffs for no spheres).
    cCloudModel(cScene* scene, cCloudSystem* system, const cString& fileName, const cString& textureName,
                float particleMultiplier);
    // The same from spheres already read (the sphere file reader's result).
    cCloudModel(cScene* scene, cCloudSystem* system, const sCloudSpheres& spheres, const cString& textureName,
                float particleMultiplier);
    ~cCloudModel() override;

    // Lights every puff for the channel (0 sun, 1 from below); direction points from the cloud
    // towards the light in model space, unit length.
    void Light(int32_t channel, const cVector3& direction, float density, float blurRadius);
    // Orders the puffs by distance from point scaled to the model's radius, farthest first.
    void SortPuffs(const cVector3& point);
    // Every puff's four vertices at destination + kBytes x its index.
    void WriteVertices(void* destination) const;

    // Places a puff at p unless it overlaps one already placed; true when placed.
    bool PlacePuff(const cVector3& p, float angle, float size);

    float Radius() const { return radius; }
    int32_t PuffCount() const { return static_cast<int32_t>(puffs.size()); }
    cCloudPuff* Puff(int32_t position) const { return puffs[static_cast<size_t>(position)].Get(); }
    // The creation index of the puff at the list position.
    int32_t PuffIndex(int32_t position) const { return Puff(position)->index; }
    cCloudSystem* System() const { return system; }
    cMaterial* Material() const { return material; }
    const cBoundingBox& Box() const { return box; }
    const cString& FileName() const { return fileName; }
    const cString& TextureName() const { return textureName; }
    int32_t SphereCount() const { return static_cast<int32_t>(spheres.size()); }
    // Placement attempts per sphere: 1000 x the particle multiplier.
    int32_t AttemptsPerSphere() const;
    // The attempts the last build made in all.
    int64_t Attempts() const { return attempts; }

private:
    void CreateMaterial();
    void Build(const sCloudSpheres& read);

    float particleMultiplier;
    cString fileName;
    cString textureName;
    cCloudSystem* system;
    cScene* scene;
    std::vector<cRefPtr<cCloudPuff>> puffs;
    float radius = 0.0f;
    std::vector<sCloudSphere> spheres;
    float largestRadius = 0.0f;
    cBoundingBox box;
    cMaterial* material = nullptr;
    int64_t attempts = 0;

    // Packed copies of the puffs in list order for the quadratic loops of the lighting.
    struct sScratch {
        std::vector<float> x, y, size, px, py, pz, raw;
    };
    sScratch scratch;
    // The sort's keys (inverted distance bits over the list position) and its reordered list.
    std::vector<uint64_t> sortKeys;
    std::vector<cRefPtr<cCloudPuff>> sorted;
};
