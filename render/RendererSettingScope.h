#pragma once
// Sets the renderer's draw setting for the lifetime of the scope and restores the value it had
// before when the scope ends, however the scope is left.
#include "render/Renderer.h"

#include <cstdint>

class cRendererSettingScope {
public:
    cRendererSettingScope(cRenderer& owner, uint8_t value) : renderer(owner), saved(owner.DrawSetting()) {
        renderer.SetDrawSetting(value);
    }
    ~cRendererSettingScope() { renderer.SetDrawSetting(saved); }
    cRendererSettingScope(const cRendererSettingScope&) = delete;
    cRendererSettingScope& operator=(const cRendererSettingScope&) = delete;

private:
    cRenderer& renderer;
    uint8_t saved;
};
