#include "environment/TextureSourceRegistry.h"

#include "environment/ocean/TextureSourceFactory.h"

cTextureSourceRegistry::cTextureSourceRegistry() {
    factories.push_back(std::make_unique<cCausticsTextureSourceFactory>(cString("CausticsTextureSource")));
    factories.push_back(std::make_unique<cShoreWaveTextureSourceFactory>(cString("ShoreWaveTextureSource0")));
    factories.push_back(std::make_unique<cShoreWaveTextureSourceFactory>(cString("ShoreWaveTextureSource1")));
    factories.push_back(std::make_unique<cShoreWaveTextureSourceFactory>(cString("ShoreWaveTextureSource2")));
}

cTextureSourceRegistry::~cTextureSourceRegistry() {
    while (!factories.empty())
        factories.pop_back();
}
