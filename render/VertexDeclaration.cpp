#include "render/VertexDeclaration.h"

#include "render/Renderer.h"

#include <functional>

using namespace platform;

bool sVertexDeclarationKey::operator<(const sVertexDeclarationKey& other) const {
    if (count != other.count) return count > other.count;
    std::less<const cVertexFormat*> less;
    for (uint32_t i = 0; i < count && i < kMaxStreams; ++i)
        if (formats[i] != other.formats[i]) return less(formats[i], other.formats[i]);
    return false;
}

bool sVertexDeclarationKey::operator==(const sVertexDeclarationKey& other) const {
    return !(*this < other) && !(other < *this);
}

cVertexDeclaration::cVertexDeclaration(cGraphicsDeclaration* declaration) : declaration(declaration) {
    if (declaration) declaration->AddRef();
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterVertexDeclaration(this);
}

cVertexDeclaration::cVertexDeclaration(const sVertexDeclarationKey& made, cGraphicsDevice* device) : key(made) {
    if (key.count > sVertexDeclarationKey::kMaxStreams) key.count = sVertexDeclarationKey::kMaxStreams;
    for (uint32_t i = 0; i < key.count; ++i)
        if (key.formats[i]) key.formats[i]->AddRef();
    elements = BuildElements(key);
    if (device) RecreateDeviceObject(*device);
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterVertexDeclaration(this);
}

cVertexDeclaration::~cVertexDeclaration() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->ForgetVertexDeclaration(this);
    if (declaration) declaration->Release();
    for (uint32_t i = 0; i < key.count; ++i)
        if (key.formats[i]) key.formats[i]->Release();
}

uint32_t cVertexDeclaration::GetTotalStride() const {
    uint32_t total = 0;
    for (uint32_t i = 0; i < key.count; ++i)
        if (key.formats[i]) total += key.formats[i]->GetStride();
    return total;
}

std::vector<D3DVERTEXELEMENT9> cVertexDeclaration::BuildElements(const sVertexDeclarationKey& key) {
    std::vector<D3DVERTEXELEMENT9> out;
    uint8_t usageCounters[cVertexFormat::kUsageCount] = {};
    for (uint32_t stream = 0; stream < key.count && stream < sVertexDeclarationKey::kMaxStreams; ++stream) {
        if (!key.formats[stream]) continue;
        for (const cVertexElement& element : key.formats[stream]->Elements()) {
            D3DVERTEXELEMENT9 e;
            e.Stream = static_cast<uint16_t>(stream);
            e.Offset = static_cast<uint16_t>(element.offset);
            e.Type = static_cast<uint8_t>(element.type);
            e.Method = 0;
            e.Usage = static_cast<uint8_t>(element.usage);
            if (element.usage >= 0 && element.usage < cVertexFormat::kUsageCount)
                e.UsageIndex = usageCounters[element.usage]++;
            out.push_back(e);
        }
    }
    D3DVERTEXELEMENT9 end;
    end.Stream = 0xFF;
    end.Type = static_cast<uint8_t>(kDeclTypeUnused);
    out.push_back(end);
    return out;
}

void cVertexDeclaration::ReleaseDeviceObject() {
    if (!declaration) return;
    elements = declaration->Elements();
    declaration->Release();
    declaration = nullptr;
}

bool cVertexDeclaration::RecreateDeviceObject(cGraphicsDevice& device) {
    if (declaration) return true;
    if (elements.empty()) return true; // nothing was made
    if (!Succeeded(
            device.CreateVertexDeclaration(elements.data(), static_cast<uint32_t>(elements.size()), &declaration)))
        declaration = nullptr;
    return declaration != nullptr;
}
