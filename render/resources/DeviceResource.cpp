#include "render/resources/DeviceResource.h"

#include "render/Renderer.h"

cDeviceResource::cDeviceResource(bool listed) : listed(listed) {
    if (!listed) return;
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterDeviceResource(this);
}

cDeviceResource::~cDeviceResource() {
    if (!listed) return;
    if (cRenderer* renderer = cRenderer::Instance()) renderer->UnregisterDeviceResource(this);
}
