#pragma once
// The animations of a skinned mesh baked into frames of bone matrices ("SkinedMeshAnimation"): one
// named track per animation group, each frame bone-count 3x4 matrices stored column after column
// (the layout of the renderer's skinning constants, so frames go to it unchanged).
#include "core/String.h"
#include "scene/SceneResource.h"

#include <vector>

class cAnimGroupTable;
class cChunkNode;

class cOptimizedMatrixAnimation : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    static constexpr int32_t kMatrixFloats = 12;

    struct Track {
        float duration = 0.0f;
        cString name;
        std::vector<float> matrices; // kMatrixFloats per matrix
        int32_t MatrixCount() const { return static_cast<int32_t>(matrices.size() / kMatrixFloats); }
    };

    // Reads the chunk body; false (and the file refused) for a count beyond the chunk.
    bool Read(cChunkNode& node);

    // The first matrix of the frame of the track at the time; none when the track has no whole
    // frame. The time wraps by the duration; a duration of 0, a negative or non-finite time clamp
    // to frame 0.
    const float* FindFrame(int32_t track, float time) const;
    // Adds every track's name to the table, in order.
    void AddGroupNames(cAnimGroupTable& table) const;
    // Raises group i's length to track i's duration.
    void RegisterGroups(cAnimGroupTable& table) const;

    int32_t GetBoneCount() const { return boneCount; }
    void SetBoneCount(int32_t count) { boneCount = count; }
    const std::vector<Track>& Tracks() const { return tracks; }
    void AddTrack(Track track) { tracks.push_back(std::move(track)); }

private:
    int32_t boneCount = 0;
    std::vector<Track> tracks;
};

cResourceFactory* GetOptimizedMatrixAnimationFactory();
