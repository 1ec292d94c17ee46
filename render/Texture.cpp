#include "render/Texture.h"

#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <atomic>

using namespace platform;

namespace {

std::atomic<uint32_t> nextSerial{0};

} // namespace

cTexture::cTexture(cGraphicsTexture* made, uint32_t flags) : flags(flags), serial(nextSerial.fetch_add(1)) {
    if (made) made->AddRef();
    AdoptDeviceTexture(made);
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterTexture(this);
}

cTexture::cTexture(const cString& name, cGraphicsTexture* made, uint32_t flags) : cTexture(made, flags) {
    this->name = name;
}

cTexture::~cTexture() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->ForgetTexture(this);
    if (cache) {
        if (cRenderer* renderer = cRenderer::Instance()) {
            cDeviceLockGuard guard(*renderer);
            cache->RemoveResource(this);
        } else {
            cache->RemoveResource(this);
        }
    }
    if (texture) texture->Release();
}

void cTexture::SetName(const cString& newName) {
    if (&newName != &name) name = newName;
}

void cTexture::AdoptDeviceTexture(cGraphicsTexture* made) {
    if (texture) texture->Release();
    texture = made;
    if (!texture) return;
    levelCount = texture->GetLevelCount();
    format = texture->GetDesc().Format;
    pool = texture->GetDesc().Pool;
}

void cTexture::ReleaseDeviceObject() {
    if (!texture) return;
    kept = CopyTexture(*texture);
    texture->Release();
    texture = nullptr;
}

bool cTexture::RecreateDeviceObject(cGraphicsDevice& device) {
    if (texture) return true;
    if (kept.levels.empty()) return true; // nothing was made
    AdoptDeviceTexture(RestoreTexture(device, kept));
    if (texture) kept = {};
    return texture != nullptr;
}

bool cTexture::IsDefaultPool() const {
    return pool == D3DPOOL_DEFAULT;
}
