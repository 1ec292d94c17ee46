#include "media/BinkMovie.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "render/Renderer.h"
#include "render/resources/D3DTexture2D.h"

#include <algorithm>
#include <cmath>

cBinkMovie::~cBinkMovie() {
    if (movie) {
        DebugPrintf("Closing movie %s", fileName.CStr());
        finished = true;
        CloseHandle();
    }
    if (ownsTexture && texture) texture->Release();
}

bool cBinkMovie::Open(const cString& name, int32_t unused1, int32_t unused2) {
    cMoviePlayer::Open(name, unused1, unused2);
    cString path(name);
    // A name no mounted device knows is tried as it stands (relative to the working folder).
    if (cFileSystem* files = GetFileSystem()) files->ResolveSystemName(path);
    const uint32_t tracks[1] = {0};
    platform::BinkSetSoundTrack(1, tracks);
    movie = platform::BinkOpen(path.CStr(), platform::BINKSNDTRACK);
    secondsPerFrame = 0.0f;
    return movie != nullptr;
}

void cBinkMovie::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (movie)
        platform::BinkSetVolume(movie, 0, static_cast<int32_t>(volume * std::sqrt(0.5f) * 32768.0f));
    currentVolume = volume;
}

cTexture2D* cBinkMovie::CreateTexture() {
    if (ownsTexture && texture) texture->Release();
    texture = nullptr;
    ownsTexture = false;
    cRenderer* renderer = cRenderer::Instance();
    if (!movie || !renderer) return nullptr;
    texture = renderer->CreateTexture(movie->Width, movie->Height, 1, kTextureFormat, 1);
    ownsTexture = texture != nullptr;
    return texture;
}

void cBinkMovie::DecodeFrame() {
    if (!movie) return;
    platform::BinkDoFrame(movie);
    if (texture) {
        if (cSurface* surface = texture->GetSurfaceLevel(0)) {
            D3DLOCKED_RECT locked;
            surface->LockRect(locked, nullptr, 0);
            if (locked.pBits)
                platform::BinkCopyToBuffer(movie, locked.pBits, locked.Pitch,
                                           std::min(movie->Height, surface->GetHeight()), 0, 0,
                                           platform::BINKSURFACE32);
            surface->UnlockRect();
            surface->Release();
        }
    }
    if (movie->FrameNum != movie->Frames) platform::BinkNextFrame(movie);
}
