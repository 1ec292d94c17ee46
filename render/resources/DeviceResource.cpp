#include "render/resources/DeviceResource.h"

#include "render/Renderer.h"

cDeviceResource::cDeviceResource() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RegisterDeviceResource(this);
}

cDeviceResource::~cDeviceResource() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->UnregisterDeviceResource(this);
}
