#pragma once
// The one concrete movie: the movie layer's handle with a texture of the movie's size that each
// decoded frame is copied into, straight into the locked level 0 (see media/MoviePlayer.h).
#include "core/RefCounted.h"
#include "media/MoviePlayer.h"
#include "render/resources/Texture2D.h"

class cBinkMovie : public cMoviePlayer {
public:
    // The texture's format: X8R8G8B8.
    static constexpr uint32_t kTextureFormat = 22;

    cBinkMovie() = default;
    ~cBinkMovie() override;

    void DecodeFrame() override;
    // The volume of track 0, at the square root of one half of full scale, becomes the current one.
    void SetVolume(float volume) override;
    // Opens the file by its system path with sound track 0.
    bool Open(const cString& fileName, int32_t unused1 = 0, int32_t unused2 = 0) override;
    cTexture2D* CreateTexture() override;
    cTexture2D* GetTexture() const override { return texture; }
    // Stores the texture without taking a reference.
    void SetTexture(cTexture2D* value) override { texture = value; }

private:
    cTexture2D* texture = nullptr;
    // True when the texture holds a reference of ours (made by CreateTexture).
    bool ownsTexture = false;
};
