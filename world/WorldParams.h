#pragma once
// The record of one scene of a mission's scene list: the scene file and the world parameters read
// from its header's root properties (completed from the library class "SceneRootProps"), and the
// scene's entity templates with their create and prepare operations.
#include "core/String.h"
#include "core/StringArray.h"
#include "core/math/Matrix4.h"
#include "environment/EffectDef.h"
#include "render/EnvironmentSettings.h"
#include "world/IdleCameraPairs.h"

#include <array>
#include <cstdint>
#include <vector>

class CPropTree;
class SEntity;

class WorldParams {
public:
    WorldParams() = default;
    virtual ~WorldParams() = default;
    WorldParams(const WorldParams&) = delete;
    WorldParams& operator=(const WorldParams&) = delete;

    cString path;
    // The scene file was found when the record was made.
    bool exists = true;
    int32_t index = -1;

    // One player of the scene's "MultiPlay" table ("Player1" to "Player8").
    struct sPlayerEntry {
        int32_t party = 0;
        int32_t race = 0;
        // "Unit0" to "Unit4": a unit the slot may choose; icon -1 when not given.
        struct sUnit {
            cString name;
            int32_t icon = -1;
            int32_t classId = 0;
            cString className;
            // "Pool0" to "Pool3"; icon -1 when not given.
            struct sPool {
                int32_t icon = -1;
                int32_t num = 0;
            };
            std::array<sPool, 4> pools{};
        };
        std::array<sUnit, 5> units{};
    };
    std::array<sPlayerEntry, 8> players{};
    // "MaxPlayerNum": how many of the entries are used.
    int32_t maxPlayerNum = 8;
    // "CompetitiveModeParty": the party of every slot in competitive mode.
    int32_t competitiveModeParty = 0;

    // "IdleCameraPos": the idle camera's shots by mode and side.
    IdleCameraPairs idleCameraPairs;

    // One box of the sky with its decorative clouds (the "Cloud" table's "Area00" to "Area04").
    struct sCloudArea {
        float boxMin[3] = {0.0f, 0.0f, 0.0f};
        float boxMax[3] = {0.0f, 0.0f, 0.0f};
        int32_t count = 0;
        // Weights of the small, medium and big clouds.
        float weights[3] = {0.0f, 0.0f, 0.0f};
    };
    static constexpr int32_t kMaxCloudAreas = 5;
    int32_t cloudAreaCount = 0;
    std::array<sCloudArea, kMaxCloudAreas> cloudAreas{};
    // Creates the clouds of every area through the scene loader, none overlapping another of its
    // area; while the scene loader reads the header of a full pass, the areas wait for the scene's
    // hidden clouds to be read.
    void PlaceClouds();
    static void PlaceCloudAreas(const sCloudArea* areas, int32_t count);

    // The scene's "Lights" table. Colours are R, G, B and a luminance L (the sun colour: A).
    struct sWorldLights {
        float ambient[4];
        float underwaterAmbient[4];
        // Left, right, top, bottom, front, back.
        float ambientCube[6][4];
        float sun[4];
        float underwaterSun[4];
        float specular[4];
        float unused;
        float sunLuminance;
        float specularLuminance;
        float horizontalAngle;
        float verticalAngle;
        // The defaults of a scene without "Lights".
        void Reset();
    };
    sWorldLights lights = MakeDefaultLights();

    using LightingSettings = sWorldLights;

    // --- The header and the root properties ---
    int32_t uniqueId = 0;
    // The header asked for a precache block.
    bool precache = false;
    bool groundCollision = false;
    int32_t dummyAiEnabled = 3;
    cString fileSystemLua;
    cString title;
    // By game mode: 0-3 island capture 1v1 to 4v4, 4 duel, 5 escort, 6 siege, 7 competitive, 8
    // single play.
    std::array<cString, 9> stageScripts{};
    cString locKitPaths;
    cStringArray afterEffects;
    // The definitions of those names, fetched when the scene loads and let go when it ends, so
    // that the scene's effects are made once and stay made while it runs.
    std::vector<cRefPtr<cEffectDef>> afterEffectDefs;
    // "Sound"."Ambient": 0 ocean, 1 air, 2 underwater.
    struct sAmbientSound {
        // Set once the sound has been started.
        bool started = false;
        cString path;
        float distance = 0.0f;
        float distance2 = 0.0f;
    };
    std::array<sAmbientSound, 3> ambientSounds{};
    // "Sound"."Music": party 0 and 1, moods "Default" ... "Custom3".
    struct sMusic {
        cString path;
        cString channel;
        cString soundEffect;
    };
    static constexpr int32_t kMoodCount = 9;
    static const char* const kMoodNames[kMoodCount];
    std::array<std::array<sMusic, kMoodCount>, 2> music{};
    float lightAnglesCopy[2] = {0.0f, 0.0f};

    // --- The environment ---
    EnvironmentSettings environment;
    bool simpleOcean = false;
    WaterParticleSettings waterParticles;
    BeamSettings beams;
    cColour4 waterTracerColor{};
    float particleMultiplier = 0.0f;
    cString skybox;
    float skyboxRotate = 0.0f;
    float skyboxLuminance = 0.0f;
    cString colorizeTexture, colorizeTextureUw, oldFilmTexture, oldFilmTextureUw;
    cColour4 cloudAmbient{}, cloudSun{}, cloudBottom{};
    cString sun, thunderStorm;
    // The post-processing look of the scene ("g_PostProcess").
    HDRSettings hdr;
    MotionBlurSettings motionBlur;
    UnderWaterWaveSettings underWaterWave;

    // --- Values that belong to no scene: they stay until a scene's "Map" sets them again ---
    static inline float borderSizeX = 20000.0f;
    static inline float borderSizeY = 20000.0f;
    // North-west and south-east corners of 1v1, 2v2, 3v3, 4v4, duel, escort, siege, competitive.
    static inline std::array<cVector3, 16> mapCorners{};

    // --- Readers of the root properties ---
    // Reads the completed root tree; the sound tables only with readSound (the full pass).
    static void ReadSceneRootProps(const CPropTree& root, WorldParams& scene, bool readSound);
    static void ReadPlayerSlot(int32_t index, const CPropTree& multiPlay, WorldParams& scene);
    static void ReadMapSizes(const CPropTree& map);
    static void ReadAreas(const CPropTree& table, WorldParams& scene);
    static void ReadSound(const CPropTree& sound, WorldParams& scene);
    static void ReadAfterEffects(const char* text, WorldParams& scene);
    static void ReadOceanOptics(const CPropTree& ocean, WorldParams& scene);
    static void ReadWaterParticles(const CPropTree& table, WaterParticleSettings& out, const char* countKey,
                                   bool halveTex4);
    static void ReadWeather(const CPropTree& weather, WorldParams& scene);
    static void ReadLightsAndSkybox(const CPropTree& environment, WorldParams& scene);
    static void ReadLights(const CPropTree& lights, WorldParams& scene);
    static void ReadTerrainMaterials(const CPropTree& terrain, WorldParams& scene);
    static void ReadHDR(const CPropTree& postProcess, WorldParams& scene);
    // Hands the texture names, ambient sounds and file renames to their services (full pass).
    static void ApplySceneResources(WorldParams& scene);

    // --- Entity templates ---
    // Registers the 26 templates of scene files with the scene loader: the world's own, then those
    // of the units through the loader's unit source (none without a source).
    static void RegisterEntityTypes();
    // Puts the entity into the loader's world under the parent at the frame, or, inside a
    // worker-pool batch, records the placement in its properties for the first init phase.
    static void PlaceEntity(SEntity* entity, CPropTree& properties, SEntity* parent, const cMatrix4& frame);
    static void ApplyHierarchy(CPropTree& properties, SEntity* parent, const cMatrix4& frame);
    // Queues the "Command" block's order for the entity.
    static void ApplyInitialCommand(SEntity* entity, const CPropTree& properties);
    // The class a generator launches: "LaunchClassID" when it is an integer of at least 0, else
    // the catapult's class of its vehicle class; -1 when there is none.
    static int32_t LaunchedClass(const CPropTree& properties, int32_t type);
    // Adds a class id of the class tables' range to the scene's used classes and marks it used by
    // the side (0 or 1; any other side marks nothing).
    static void MarkClassUsed(int32_t id, int32_t side);

private:
    static sWorldLights MakeDefaultLights() {
        sWorldLights block{};
        block.Reset();
        return block;
    }
};
