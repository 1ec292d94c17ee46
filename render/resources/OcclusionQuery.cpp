#include "render/resources/OcclusionQuery.h"

#include "render/Renderer.h"

using namespace platform;

cOcclusionQuery::cOcclusionQuery(cGraphicsDevice* device) {
    if (device) OnDeviceReset(*device);
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterQuery(this);
}

cOcclusionQuery::~cOcclusionQuery() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->UnregisterQuery(this);
    OnDeviceLost();
}

bool cOcclusionQuery::Begin() {
    if (state == kWaiting || !query) return true;
    return Succeeded(query->Issue(D3DISSUE_BEGIN));
}

bool cOcclusionQuery::End() {
    if (state == kWaiting || !query) return true;
    const bool issued = Succeeded(query->Issue(D3DISSUE_END));
    state = issued ? kWaiting : kIdle;
    return issued;
}

bool cOcclusionQuery::Poll() {
    if (!query) return false;
    uint32_t count = 0;
    if (query->GetData(&count, sizeof count, D3DGETDATA_FLUSH) != D3D_OK) return false;
    result = count;
    state = kAvailable;
    return true;
}

void cOcclusionQuery::OnDeviceLost() {
    if (query) query->Release();
    query = nullptr;
    // The result awaited went with the device: the query may be issued again.
    if (state == kWaiting) state = kIdle;
}

void cOcclusionQuery::OnDeviceReset(cGraphicsDevice& device) {
    if (query) return;
    if (!Succeeded(device.CreateQuery(D3DQUERYTYPE_OCCLUSION, &query))) query = nullptr;
}

bool cOcclusionQuery::RecreateDeviceObject(cGraphicsDevice& device) {
    OnDeviceReset(device);
    return query != nullptr;
}
