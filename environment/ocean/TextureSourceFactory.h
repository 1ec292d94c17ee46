#pragma once
// The factories of the water's texture sources; each registers itself under its name with the
// shader data-source factories when it is made (the first of a name stays).
#include "environment/ocean/CausticsTextureSource.h"
#include "render/ShaderDataSourceRegistry.h"

class cTextureSourceFactory : public cShaderDataSourceFactory {
public:
    using cShaderDataSourceFactory::cShaderDataSourceFactory;
};

class cCausticsTextureSourceFactory : public cTextureSourceFactory {
public:
    using cTextureSourceFactory::cTextureSourceFactory;
    cShaderDataSource* Create() override { return new cCausticsTextureSource; }
};

class cShoreWaveTextureSourceFactory : public cTextureSourceFactory {
public:
    using cTextureSourceFactory::cTextureSourceFactory;
    cShaderDataSource* Create() override { return new cShoreWaveTextureSource; }
};
