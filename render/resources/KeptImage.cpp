#include "render/resources/KeptImage.h"

#include "render/Renderer.h"
#include "render/resources/TextureLoader.h"

using namespace platform;

namespace {

std::span<const uint8_t> KeptBytesOf(cMemoryFile& file) {
    cByteBuffer* buffer = file.Buffer();
    return {buffer->Data(), static_cast<size_t>(buffer->Size())};
}

// The decoder's texture, or null when it did not answer with one.
cGraphicsTexture* Decoded(HRESULT answer, cGraphicsTexture* made) {
    if (Succeeded(answer) && made) return made;
    if (made) made->Release();
    return nullptr;
}

} // namespace

cGraphicsTexture* cKeptImage::Load(cGraphicsDevice& device, cMemoryFile* loaded, HRESULT* result, std::string* error) {
    if (result) *result = D3DERR_INVALIDCALL;
    if (!loaded || !loaded->Buffer()) return nullptr;
    cGraphicsTexture* made = nullptr;
    const HRESULT answer = decode(device, KeptBytesOf(*loaded), D3DPOOL_MANAGED, &made, error);
    if (result) *result = answer;
    made = Decoded(answer, made);
    if (!made) return nullptr;
    file.Assign(loaded);
    dataSize = static_cast<uint32_t>(loaded->Buffer()->Size());
    return made;
}

cGraphicsTexture* cKeptImage::Reload(const cString& name) {
    cRenderer* renderer = cRenderer::Instance();
    cGraphicsDevice* device = renderer ? renderer->GetDevice() : nullptr;
    if (!device) return nullptr;
    cRefPtr<cMemoryFile> read;
    read.Attach(ReadTextureFile(name));
    if (!read || !read->Buffer()) return nullptr;
    cGraphicsTexture* made = nullptr;
    const HRESULT answer = decode(*device, KeptBytesOf(*read), D3DPOOL_MANAGED, &made, nullptr);
    made = Decoded(answer, made);
    if (made) dataSize = static_cast<uint32_t>(read->Buffer()->Size());
    return made;
}

cGraphicsTexture* cKeptImage::Restore(cGraphicsDevice& device) const {
    if (!file) return nullptr;
    cGraphicsTexture* made = nullptr;
    const HRESULT answer = decode(device, KeptBytesOf(*file), D3DPOOL_MANAGED, &made, nullptr);
    return Decoded(answer, made);
}
