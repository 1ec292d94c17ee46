// The readers of the environment tables of a scene's root properties: "g_Ocean", "g_Weather",
// "g_Environment", "g_Terrain" and "g_PostProcess".
#include "environment/vegetation/FoliageManager.h"
#include "world/WorldParams.h"
#include "world/scene/PropRead.h"

#include <cstring>

using namespace PropRead;

namespace {

void FloatIfPresent(const CPropTree& table, const char* key, float& out) {
    if (Has(table, key)) out = Float(table, key);
}

// A colour table {"R", "G", "B"} with the fourth value kept, converted when the switch is on.
void Colour(const CPropTree& table, const char* key, cColour4& out) {
    const CPropTree* colour = Table(table, key);
    if (!colour) return;
    out = MaybeLinear(Rgb(*colour, out[3]));
}

// The RGB times the table's "L", fourth value 1, converted.
cColour4 ScaledByL(const CPropTree& colour) {
    const float l = Float(colour, "L");
    return MaybeLinear({Float(colour, "R") * l, Float(colour, "G") * l, Float(colour, "B") * l, 1.0f});
}

cString WithoutLastFour(const cString& name) {
    return name.Length() > 4 ? name.Mid(0, name.Length() - 4) : name;
}

} // namespace

void WorldParams::ReadOceanOptics(const CPropTree& ocean, WorldParams& scene) {
    EnvironmentSettings& env = scene.environment;
    if (IsType(ocean, "0_SimpleOcean", kPropBool)) scene.simpleOcean = Bool(ocean, "0_SimpleOcean");
    if (const CPropTree* optics = Table(ocean, "Optics")) {
        const CPropTree& o = *optics;
        Colour(o, "1LocalReflectionTint", env.localReflectionTint);
        if (const CPropTree* spray = Table(o, "1SprayTintColor"))
            env.sprayTintColor = ColourToLinear(Rgb(*spray, env.sprayTintColor[3]));
        env.skyReflBaseFact = Float(o, "7SkyReflBaseFact");
        env.skyReflPowExp = Float(o, "7SkyReflPowExp");
        env.skyReflPowDiv = Float(o, "7SkyReflPowDiv");
        env.skyReflDesatFact = Float(o, "7SkyReflDesatFact");
        FloatIfPresent(o, "8UWBaseGlowStrength", env.uwBaseGlowStrength);
        FloatIfPresent(o, "8UWSkyGlowStrength", env.uwSkyGlowStrength);
        FloatIfPresent(o, "8UWSunSpotStrength", env.uwSunSpotStrength);
        Colour(o, "1ReflectionTint", env.reflectionTint);
        Colour(o, "1RefractionTint", env.refractionTint);
        Colour(o, "1UWRefractionTint", env.uwRefractionTint);
        env.refractionTintExponent = Float(o, "2RefractionTintExponent");
        env.refractionTintPower = Float(o, "2RefractionTintPower");
        env.deepWaterRefractionExponent = Float(o, "2DeepWaterRefractionExponent");
        env.deepWaterRefractionTintPower = Float(o, "2DeepWaterRefractionTintPower");
        env.shadowStrength = Float(o, "9ShadowStrength");
        env.refractionMaxDepth = Float(o, "3RefractionMaxDepth");
        env.refractionDepthFadeRange = Float(o, "3RefractionDepthFadeRange");
        Colour(o, "RefrSpecularColor", env.refrSpecularColor);
        env.fresnelExponent = Float(o, "4FresnelExponent");
        env.fresnelScale = Float(o, "4FresnelScale");
        env.fresnelOffset = Float(o, "4FresnelOffset");
        env.shoreFadeDepth = Float(o, "5ShoreFadeDepth");
        env.shoreFadeRange = Float(o, "5ShoreFadeRange");
        env.shoreFadePower = Float(o, "5ShoreFadePower");
        env.underWaterRefrIndex = Float(o, "UnderWaterRefrIndex");
        env.reflectionMultiplier = Float(o, "6ReflectionMultiplier");
        env.finalMultiplier = Float(o, "6FinalMultiplier");
    }
    if (const CPropTree* waves = Table(ocean, "Waves")) {
        const CPropTree& w = *waves;
        env.falloff = Float(w, "Falloff");
        env.layerScale = Float(w, "LayerScale");
        env.timeScale = Float(w, "TimeScale");
        env.waveDampeningDepth = Float(w, "1WaveDampeningDepth");
        env.waveDampeningPower = Float(w, "1WaveDampeningPower");
        env.waveDampeningScale = Float(w, "1WaveDampeningScale");
        env.windDirection = Float(w, "WindDirection");
        env.windSpeed = Float(w, "WindSpeed");
        env.waveHeight = Float(w, "WaveHeight");
        env.choppyWavesFactor = Float(w, "ChoppyWavesFactor");
        env.heightScale = Float(w, "HeightScale");
        env.waveDampModel = Text(w, "1WaveDampModel");
    }
    if (const CPropTree* maps = Table(ocean, "NormalMaps")) {
        for (int i = 0; i < 3; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "layer%d_Scale", i);
            env.layerScales[i] = Float(*maps, key);
            std::snprintf(key, sizeof key, "layer%d_ScrollSpeed", i);
            env.layerScrollSpeeds[i] = Float(*maps, key);
        }
        env.normalMapTexture = Text(*maps, "Texture");
    }
    if (const CPropTree* foam = Table(ocean, "Foam")) {
        const CPropTree& f = *foam;
        env.useFoam = Bool(f, "UseFoam");
        env.foamScrollSpeed = Float(f, "ScrollSpeed");
        env.foamNoiseScrollSpeed = Float(f, "NoiseScrollSpeed");
        env.foamHeight = Float(f, "Height");
        env.foamFadeRange = Float(f, "FadeRange");
        env.foamScale = Float(f, "Scale");
        env.foamNoiseScale = Float(f, "NoiseScale");
        env.foamTexture = Text(f, "Texture");
        env.foamNoiseTexture = Text(f, "NoiseTexture");
    }
    if (const CPropTree* caustics = Table(ocean, "Caustics")) {
        Colour(*caustics, "CausticsColor", env.causticsColor);
        FloatIfPresent(*caustics, "CausticsScale", env.causticsScale);
        if (Has(*caustics, "CausticsType")) env.causticsType = Text(*caustics, "CausticsType");
    }
    if (const CPropTree* fog = Table(ocean, "Fog")) {
        const CPropTree& f = *fog;
        FloatIfPresent(f, "UWExpDistMaxdist", env.uwExpDistMaxdist);
        if (Has(f, "UWExpDistMinvalue")) env.uwExpDistMinvalue = Float(f, "UWExpDistMinvalue") * 0.01f;
        FloatIfPresent(f, "UWExpHeightCutdepth", env.uwExpHeightCutdepth);
        FloatIfPresent(f, "UWExpHeightMaxdepth", env.uwExpHeightMaxdepth);
        if (Has(f, "UWExpHeightMaxvalue")) env.uwExpHeightMaxvalue = Float(f, "UWExpHeightMaxvalue") * 0.01f;
        if (const CPropTree* colour = Table(f, "UWFogColor")) {
            const float l = Float(*colour, "L");
            cColour4 c = Rgb(*colour, env.uwFogColor[3]);
            for (float& component : c)
                component *= l;
            c[3] = Float(*colour, "MaxDarken");
            env.uwFogColor = MaybeLinear(c);
        }
    }
    if (const CPropTree* particles = Table(ocean, "WaterParticle"))
        ReadWaterParticles(*particles, scene.waterParticles, "NumParticles", true);
    if (const CPropTree* beams = Table(ocean, "Beam")) ReadWaterParticles(*beams, scene.beams, "NumBeams", false);
}

void WorldParams::ReadWaterParticles(const CPropTree& table, WaterParticleSettings& out, const char* countKey,
                                     bool halveTex4) {
    out.count = Int(table, countKey);
    out.speed = Float(table, "Speed");
    out.textureFile = Text(table, "TextureFile");
    if (const CPropTree* colour = Table(table, "Color"))
        out.color = {Float(*colour, "R"), Float(*colour, "G"), Float(*colour, "B"), Float(*colour, "A")};
    for (int i = 0; i < 16; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Tex%02d", i);
        out.tex[i] = Float(table, key);
    }
    if (halveTex4) out.tex[4] *= 0.5f;
}

void WorldParams::ReadWeather(const CPropTree& weather, WorldParams& scene) {
    EnvironmentSettings& env = scene.environment;
    if (IsType(weather, "CloudsAffectedByWind", kPropBool))
        env.cloudsAffectedByWind = Bool(weather, "CloudsAffectedByWind");
    if (const CPropTree* rain = Table(weather, "Rain")) {
        env.isRain = Bool(*rain, "IsRain");
        env.rainDropNum = Int(*rain, "RainDropNum");
        if (const CPropTree* speed = Table(*rain, "RainSpeed")) {
            env.rainSpeed[0] = Float(*speed, "X");
            env.rainSpeed[1] = Float(*speed, "Y");
            env.rainSpeed[2] = Float(*speed, "Z");
        }
        if (const CPropTree* colour = Table(*rain, "RainColor")) {
            env.rainColor[0] = static_cast<uint8_t>(Int(*colour, "B"));
            env.rainColor[1] = static_cast<uint8_t>(Int(*colour, "G"));
            env.rainColor[2] = static_cast<uint8_t>(Int(*colour, "R"));
            env.rainColor[3] = static_cast<uint8_t>(Int(*colour, "A"));
        }
        FloatIfPresent(*rain, "RainDropLengthMin", env.rainDropLengthMin);
        FloatIfPresent(*rain, "RainDropLengthMax", env.rainDropLengthMax);
    }
    if (const CPropTree* fog = Table(weather, "Fog")) {
        const CPropTree& f = *fog;
        env.linFogDistDensity = Float(f, "LinFogDistDensity");
        env.linFogHeightDensity = Float(f, "LinFogHeightDensity");
        env.linFogDistStart = Float(f, "LinFogDistStart");
        env.linFogDistEnd = Float(f, "LinFogDistEnd");
        env.linFogHeightEnd = Float(f, "LinFogHeightEnd");
        env.linFogUwHeightEnd = Float(f, "LinFogUWHeightEnd");
        FloatIfPresent(f, "ObjectRenderClip", env.objectRenderClip);
        FloatIfPresent(f, "ReflectRenderClip", env.reflectRenderClip);
        FloatIfPresent(f, "ShadowRenderClip", env.shadowRenderClip);
        FloatIfPresent(f, "RefractRenderClip", env.refractRenderClip);
        FloatIfPresent(f, "xFoliageRenderClip", env.foliageRenderClip);
        FloatIfPresent(f, "xFoliageLowResDist", env.foliageLowResDist);
        if (const CPropTree* colour = Table(f, "FogColor")) {
            const float l = Float(*colour, "L");
            env.fogColor = MaybeLinear({Float(*colour, "R") * l, Float(*colour, "G") * l, Float(*colour, "B") * l, l});
        }
        if (const CPropTree* dir = Table(f, "DirFogColor")) {
            static constexpr const char* kSides[4] = {"Right", "Left", "Front", "Back"};
            for (size_t i = 0; i < 4; ++i)
                if (const CPropTree* side = Table(*dir, kSides[i])) {
                    const float l = Float(*side, "L");
                    env.dirFogColors[i] = {Float(*side, "R") * l, Float(*side, "G") * l, Float(*side, "B") * l, 1.0f};
                }
        }
    }
    if (const CPropTree* cloud = Table(weather, "CloudLights")) {
        Colour(*cloud, "Ambient", scene.cloudAmbient);
        Colour(*cloud, "Sun", scene.cloudSun);
        Colour(*cloud, "Bottom", scene.cloudBottom);
    }
}

void WorldParams::ReadLightsAndSkybox(const CPropTree& environment, WorldParams& scene) {
    EnvironmentSettings& env = scene.environment;
    ReadAreas(environment, scene);
    if (const CPropTree* lights = Table(environment, "Lights"))
        ReadLights(*lights, scene);
    else
        scene.lights.Reset();
    if (IsType(environment, "Skybox", kPropString)) scene.skybox = Text(environment, "Skybox");
    if (HdrSwitch()) scene.skybox = cString("HDR_").Concat(scene.skybox);
    if (IsType(environment, "SkyboxRotate", kPropFloat)) scene.skyboxRotate = Float(environment, "SkyboxRotate");
    if (IsType(environment, "SkyboxLuminance", kPropFloat))
        scene.skyboxLuminance = Float(environment, "SkyboxLuminance");
    if (Has(environment, "ReflCubemap")) {
        env.reflectionCubeMap = Text(environment, "ReflCubemap");
        // A name under four characters has no extension to cut and stays whole.
        env.oceanReflectionCubeMap = WithoutLastFour(env.reflectionCubeMap).Concat(cString("_ocean.dds"));
    }
    if (HdrSwitch()) {
        env.reflectionCubeMap = cString("HDR_").Concat(env.reflectionCubeMap);
        env.oceanReflectionCubeMap = cString("HDR_").Concat(env.oceanReflectionCubeMap);
    }
    if (IsType(environment, "Sun", kPropString)) scene.sun = Text(environment, "Sun");
    if (IsType(environment, "ThunderStorm", kPropString)) scene.thunderStorm = Text(environment, "ThunderStorm");
}

void WorldParams::ReadLights(const CPropTree& lights, WorldParams& scene) {
    sWorldLights& out = scene.lights;
    const auto store = [](float(&to)[4], const cColour4& from) {
        for (int i = 0; i < 4; ++i)
            to[i] = from[static_cast<size_t>(i)];
    };
    if (const CPropTree* tracer = Table(lights, "WaterTracerColor"))
        scene.waterTracerColor =
            MaybeLinear({Float(*tracer, "R"), Float(*tracer, "G"), Float(*tracer, "B"), Float(*tracer, "A")});
    scene.particleMultiplier = Float(lights, "ParticleMultiplier");
    scene.environment.bushShadowAllowed = Bool(lights, "BushShadowAllowed");
    const float scale = Float(lights, "AmbientLumScale");
    const float offset = Float(lights, "AmbientLumOffset");
    if (cFoliageManager* foliage = cFoliageManager::Instance()) {
        foliage->SetBushDiffuseFactor(Float(lights, "BushDiffuseFactor"));
        foliage->SetBushTexture(Text(lights, "BushTextureName"));
        foliage->SetBushNormalAllowed(Bool(lights, "BushNormalAllowed"));
    }
    const auto lumColour = [&](const CPropTree* table) -> cColour4 {
        if (!table) return {0, 0, 0, 0};
        return MaybeLinear(Rgb(*table, Float(*table, "L") * scale + offset));
    };
    store(out.ambient, lumColour(Table(lights, "Ambient")));
    if (const CPropTree* uw = Table(lights, "UWAmbient"))
        store(out.underwaterAmbient, ScaledByL(*uw));
    else
        store(out.underwaterAmbient, {0, 0, 0, 1});
    static constexpr const char* kFaces[6] = {"Left", "Right", "Top", "Bottom", "Front", "Back"};
    const CPropTree* cube = Table(lights, "AmbientCube");
    const CPropTree* hdr = cube ? Table(*cube, "HDR") : nullptr;
    for (int i = 0; i < 6; ++i)
        store(out.ambientCube[i], lumColour(hdr ? Table(*hdr, kFaces[i]) : nullptr));
    const CPropTree* diffuse = Table(lights, "Diffuse");
    store(out.sun, diffuse ? MaybeLinear(Rgb(*diffuse, 1.0f)) : cColour4{0, 0, 0, 1});
    out.sunLuminance = diffuse && HdrSwitch() && Has(*diffuse, "Luminance") ? Float(*diffuse, "Luminance") : 1.0f;
    if (const CPropTree* uw = Table(lights, "UWDiffuse"))
        store(out.underwaterSun, ScaledByL(*uw));
    else
        store(out.underwaterSun, {0, 0, 0, 1});
    const CPropTree* specular = Table(lights, "Specular");
    store(out.specular, specular ? MaybeLinear(Rgb(*specular, 1.0f)) : cColour4{0.6f, 0.6f, 0.6f, 1.0f});
    out.specularLuminance =
        specular && HdrSwitch() && Has(*specular, "Luminance") ? Float(*specular, "Luminance") : 1.0f;
    const CPropTree* angles = Table(lights, "Angles");
    out.horizontalAngle = angles ? Float(*angles, "HorizontalAngle") * 3.1415927f / 180.0f : 0.0f;
    out.verticalAngle = angles ? Float(*angles, "VerticalAngle") * 3.1415927f / 180.0f : 0.0f;
    scene.lightAnglesCopy[0] = out.horizontalAngle;
    scene.lightAnglesCopy[1] = out.verticalAngle;
}

void WorldParams::ReadTerrainMaterials(const CPropTree& terrain, WorldParams& scene) {
    TerrainShaderConstants& constants = GetTerrainShaderConstants();
    for (int32_t i = 0; i < TerrainShaderConstants::kSingleCount; ++i)
        FloatIfPresent(terrain, TerrainShaderConstants::kSingleKeys[i], constants.single[static_cast<size_t>(i)]);
    for (int i = 0; i < 3; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "h_UW_Color%d", i);
        if (const CPropTree* colour = Table(terrain, key))
            constants.underwaterColours[static_cast<size_t>(i)] = Rgb(*colour, 1.0f);
    }
    const auto readGroup = [&](const CPropTree* table, const char* name, char letter, size_t group) {
        const CPropTree* sub = table ? Table(*table, name) : nullptr;
        if (!sub) return;
        char keys[5][16];
        std::snprintf(keys[0], 16, "%c0_width", letter);
        std::snprintf(keys[1], 16, "%c0%c1_delta", letter, letter);
        std::snprintf(keys[2], 16, "%c1_width", letter);
        std::snprintf(keys[3], 16, "%c1%c2_delta", letter, letter);
        std::snprintf(keys[4], 16, "%c2_width", letter);
        for (size_t k = 0; k < 5; ++k)
            constants.subtypes[group][k] = Float(*sub, keys[k]) * 0.01f;
    };
    const CPropTree* underwater = Table(terrain, "i_UW_subtypes");
    readGroup(underwater, "coral_subtypes", 'c', 0);
    readGroup(underwater, "rock_subtypes", 'r', 1);
    readGroup(Table(terrain, "i_SHORE_subtypes"), "rock_subtypes", 'r', 2);
    const CPropTree* ground = Table(terrain, "i_GROUND_subtypes");
    readGroup(ground, "grass_subtypes", 'g', 3);
    readGroup(ground, "dirt_subtypes", 'd', 4);
    readGroup(ground, "rock_subtypes", 'r', 5);
    EnvironmentSettings& env = scene.environment;
    if (Has(terrain, "g_DiffAtlas")) env.diffAtlas = Text(terrain, "g_DiffAtlas");
    if (Has(terrain, "g_NormAtlas")) env.normAtlas = Text(terrain, "g_NormAtlas");
    if (Has(terrain, "g_MaskTexture")) env.maskTexture = Text(terrain, "g_MaskTexture");
    if (Has(terrain, "g_NoiseTexture")) env.noiseTexture = Text(terrain, "g_NoiseTexture");
    if (Has(terrain, "g_StaticShadowTexture")) env.staticShadowTexture = Text(terrain, "g_StaticShadowTexture");
    FloatIfPresent(terrain, "ga_StaticShadowShotSize", constants.shadowShotSize);
    FloatIfPresent(terrain, "ga_StaticShadowShotOffsetX", constants.shadowShotOffsetX);
    FloatIfPresent(terrain, "ga_StaticShadowShotOffsetZ", constants.shadowShotOffsetZ);
    const cString& path = scene.path;
    if (path.Length() == 0) return;
    int32_t slash = path.FindLastOf("/", path.Length());
    if (slash < 0) slash = path.FindLastOf("\\", path.Length());
    cString name = path;
    if (slash >= 0) {
        name = path.Mid(slash + 1, path.Length());
        name = name.Length() >= 4 ? name.Mid(0, name.Length() - 4) : cString();
    }
    name = name.Mid(0, 20);
    constants.lookUpTable = cString("LUT_").Concat(name).Concat(cString(".tga"));
}

void WorldParams::ReadHDR(const CPropTree& postProcess, WorldParams& scene) {
    if (const CPropTree* hdr = Table(postProcess, "HDR")) {
        HDRSettings& h = scene.hdr;
        h = HDRSettings{};
        h.brightPassThreshold = Float(*hdr, "BrightPassTreshold");
        h.brightPassOffset = Float(*hdr, "BrightPassOffset");
        h.middleGray = Float(*hdr, "MiddleGray");
        h.adaptationFactor = 1.0f - Float(*hdr, "AdaptationPercent") / 100.0f;
        h.bloomScale = Float(*hdr, "BloomScale");
        h.minLuminance = Float(*hdr, "MinLuminance");
        h.maxLuminance = Float(*hdr, "MaxLuminance");
        h.newHdrParam1 = Float(*hdr, "NewHDRParam1");
        h.newHdrParam0 = Float(*hdr, "NewHDRParam0");
        h.antiBanding = Bool(*hdr, "AntiBandingON");
        h.particleLuminanceMul = Float(*hdr, "ParticleLuminanceMul");
    }
    if (const CPropTree* blur = Table(postProcess, "MotionBlur")) {
        MotionBlurSettings& m = scene.motionBlur;
        m.maxVelocity = Float(*blur, "MaxVelocity");
        m.velocityScale = Float(*blur, "VelocityScale");
        m.minSpeed = Float(*blur, "MinSpeed");
        m.maxBlur = Float(*blur, "MaxBlur");
        m.divider = Float(*blur, "Divider");
    }
    if (const CPropTree* wave = Table(postProcess, "UnderWaterWave")) {
        UnderWaterWaveSettings& u = scene.underWaterWave;
        u.horizSpeed = Float(*wave, "HorizSpeed");
        u.horizScale = Float(*wave, "HorizScale");
        u.horizPhase = Float(*wave, "HorizPhase");
        u.horizAmplitude = Float(*wave, "HorizAmplitude") / 1000.0f;
        u.vertSpeed = Float(*wave, "VertSpeed");
        u.vertScale = Float(*wave, "VertScale");
        u.vertPhase = Float(*wave, "VertPhase");
        u.vertAmplitude = Float(*wave, "VertAmplitude") / 1000.0f;
    }
    if (const CPropTree* colorize = Table(postProcess, "Colorize")) {
        scene.colorizeTexture = Text(*colorize, "TextureName");
        scene.colorizeTextureUw = Text(*colorize, "TextureNameUW");
        scene.oldFilmTexture = Text(*colorize, "TextureNameOldFilm");
        scene.oldFilmTextureUw = Text(*colorize, "TextureNameOldFilmUW");
    }
}
