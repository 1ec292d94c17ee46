#pragma once
// The registry of the water's named texture sources, created by the application's Init before the
// renderer and deleted by its Deinit: it owns the four factories "CausticsTextureSource" and
// "ShoreWaveTextureSource0" to "2", registered in this order and deleted last first.
#include "core/RegisteredSingleton.h"

#include <memory>
#include <vector>

class cTextureSourceFactory;

class cTextureSourceRegistry : public cRegisteredSingleton<cTextureSourceRegistry> {
public:
    cTextureSourceRegistry();
    ~cTextureSourceRegistry() override;

private:
    std::vector<std::unique_ptr<cTextureSourceFactory>> factories;
};
