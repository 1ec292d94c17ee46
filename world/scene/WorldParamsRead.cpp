// The readers of a scene's root properties: stage scripts, player slots, map sizes, cloud areas,
// sounds and music, after-effects; and the hand-over of the loaded names to their services.
#include "world/GameWorld.h"
#include "core/DebugLog.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/FileSystem.h"
#include "media/EnvironmentSound.h"
#include "media/MusicManager.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "render/EnvironmentSettings.h"
#include "render/ShaderParameterTable.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/WorldParams.h"
#include "world/scene/PropRead.h"

#include <cstdio>
#include <string>
#include <utility>

using namespace PropRead;

const char* const WorldParams::kMoodNames[kMoodCount] = {"Default", "Tension", "Action",  "Victory", "Defeat",
                                                         "Calm",    "Custom1", "Custom2", "Custom3"};

namespace {

constexpr int32_t kMaxCloudsPerArea = 256;

void TextIfPresent(const CPropTree& root, const char* key, cString& out) {
    if (Has(root, key)) out = Text(root, key);
}

} // namespace

void WorldParams::ReadSceneRootProps(const CPropTree& root, WorldParams& scene, bool readSound) {
    TextIfPresent(root, "FileSystemLua", scene.fileSystemLua);
    TextIfPresent(root, "Title", scene.title);
    if (Has(root, "GameStageScript"))
        scene.stageScripts[8] = Text(root, "GameStageScript");
    else
        TextIfPresent(root, "StageScript", scene.stageScripts[8]);
    TextIfPresent(root, "StageScriptDuel", scene.stageScripts[4]);
    TextIfPresent(root, "StageScriptEscort", scene.stageScripts[5]);
    TextIfPresent(root, "StageScriptSiege", scene.stageScripts[6]);
    TextIfPresent(root, "StageScriptCompetiton", scene.stageScripts[7]);
    if (Has(root, "StageScriptIslandCapture")) {
        const cString script = Text(root, "StageScriptIslandCapture");
        for (int32_t i = 0; i < 4; ++i)
            scene.stageScripts[static_cast<size_t>(i)] = script;
    }
    scene.dummyAiEnabled = Has(root, "DummyAIEnabled") ? Int(root, "DummyAIEnabled") : 3;
    scene.competitiveModeParty = Has(root, "CompetitiveModeParty") ? Int(root, "CompetitiveModeParty") : 0;
    scene.maxPlayerNum = Has(root, "MaxPlayerNum") ? Int(root, "MaxPlayerNum") : 8;
    TextIfPresent(root, "LocKitPaths", scene.locKitPaths);
    if (const CPropTree* multiPlay = Table(root, "MultiPlay"))
        for (int32_t i = 0; i < 8; ++i)
            ReadPlayerSlot(i, *multiPlay, scene);
    if (const CPropTree* ocean = Table(root, "g_Ocean")) ReadOceanOptics(*ocean, scene);
    scene.idleCameraPairs.Load(root.Find("IdleCameraPos"));
    if (const CPropTree* weather = Table(root, "g_Weather")) {
        ReadWeather(*weather, scene);
    } else {
        // Without a weather table only the weather values go back to their defaults: the ocean
        // values read just before stay.
        const EnvironmentSettings defaults;
        EnvironmentSettings& env = scene.environment;
        env.isRain = defaults.isRain;
        env.rainDropNum = defaults.rainDropNum;
        for (int i = 0; i < 3; ++i)
            env.rainSpeed[i] = defaults.rainSpeed[i];
        for (int i = 0; i < 4; ++i)
            env.rainColor[i] = defaults.rainColor[i];
        env.rainDropLengthMin = defaults.rainDropLengthMin;
        env.rainDropLengthMax = defaults.rainDropLengthMax;
        env.fogColor = defaults.fogColor;
        env.dirFogColors = defaults.dirFogColors;
        env.linFogDistDensity = defaults.linFogDistDensity;
        env.linFogDistStart = defaults.linFogDistStart;
        env.linFogDistEnd = defaults.linFogDistEnd;
        env.linFogHeightDensity = defaults.linFogHeightDensity;
        env.linFogHeightEnd = defaults.linFogHeightEnd;
        env.linFogUwHeightEnd = defaults.linFogUwHeightEnd;
        env.objectRenderClip = defaults.objectRenderClip;
        env.reflectRenderClip = defaults.reflectRenderClip;
        env.refractRenderClip = defaults.refractRenderClip;
        env.shadowRenderClip = defaults.shadowRenderClip;
        env.foliageRenderClip = defaults.foliageRenderClip;
        env.foliageLowResDist = defaults.foliageLowResDist;
        env.cloudsAffectedByWind = defaults.cloudsAffectedByWind;
    }
    if (IsType(root, "AffterEffects", kPropString)) ReadAfterEffects(root.Find("AffterEffects")->GetString(), scene);
    if (readSound)
        if (const CPropTree* sound = Table(root, "Sound")) ReadSound(*sound, scene);
    if (const CPropTree* map = Table(root, "Map"))
        ReadMapSizes(*map);
    else if (g_World)
        g_World->SetupPlayfield();
    if (const CPropTree* environment = Table(root, "g_Environment")) ReadLightsAndSkybox(*environment, scene);
    if (const CPropTree* terrain = Table(root, "g_Terrain")) ReadTerrainMaterials(*terrain, scene);
    if (const CPropTree* postProcess = Table(root, "g_PostProcess")) ReadHDR(*postProcess, scene);
    if (const CPropTree* cloud = Table(root, "Cloud")) ReadAreas(*cloud, scene);
    scene.lightAnglesCopy[0] = scene.lights.horizontalAngle;
    scene.lightAnglesCopy[1] = scene.lights.verticalAngle;
    if (IsType(root, "GroundCollision", kPropBool)) scene.groundCollision = Bool(root, "GroundCollision");
    if (g_World)
        g_World->spectatorEnabled = IsType(root, "SpectatorEnabled", kPropBool) ? Bool(root, "SpectatorEnabled") : true;
}

void WorldParams::ReadPlayerSlot(int32_t index, const CPropTree& multiPlay, WorldParams& scene) {
    char key[24];
    std::snprintf(key, sizeof key, "Player%d", index + 1);
    const CPropTree* slot = Table(multiPlay, key);
    if (!slot) return;
    sPlayerEntry& entry = scene.players[static_cast<size_t>(index)];
    entry.party = Int(*slot, "Party");
    entry.race = Int(*slot, "Race");
    for (int32_t u = 0; u < 5; ++u) {
        sPlayerEntry::sUnit& unit = entry.units[static_cast<size_t>(u)];
        unit.icon = -1;
        std::snprintf(key, sizeof key, "Unit%d", u);
        const CPropTree* unitTable = Table(*slot, key);
        if (!unitTable) continue;
        unit.name = Text(*unitTable, "Name");
        unit.icon = Int(*unitTable, "Icon");
        unit.classId = Int(*unitTable, "ClassId");
        unit.className = Text(*unitTable, "ClassName");
        for (int32_t k = 0; k < 4; ++k) {
            std::snprintf(key, sizeof key, "Pool%d", k);
            auto& pool = unit.pools[static_cast<size_t>(k)];
            if (const CPropTree* poolTable = Table(*unitTable, key)) {
                pool.icon = Int(*poolTable, "Icon");
                pool.num = Int(*poolTable, "Num");
            } else {
                pool.icon = -1;
            }
        }
    }
}

void WorldParams::ReadMapSizes(const CPropTree& map) {
    static constexpr const char* kCornerKeys[16] = {"IslandCapture1v1_nw",
                                                    "IslandCapture1v1_se",
                                                    "IslandCapture2v2_nw",
                                                    "IslandCapture2v2_se",
                                                    "IslandCapture3v3_nw",
                                                    "IslandCapture3v3_se",
                                                    "IslandCapture4v4_nw",
                                                    "IslandCapture4v4_se",
                                                    "Duel_nw",
                                                    "Duel_se",
                                                    "Escort_nw",
                                                    "Escort_se",
                                                    "Siege_nw",
                                                    "Siege_se",
                                                    "Competitive_nw",
                                                    "Competitive_se"};
    const float borderX = Float(map, "BorderSizeX");
    const float borderY = Float(map, "BorderSizeY");
    const CPropTree* sizes = Table(map, "MultiPlayMapSizes");
    if (!sizes) return;
    for (size_t i = 0; i < 16; ++i) {
        const CPropValue* value = sizes->Find(kCornerKeys[i]);
        mapCorners[i] = value ? value->GetVector() : cVector3{};
    }
    borderSizeX = borderX;
    borderSizeY = borderY;
    if (g_World) {
        g_World->SetupPlayfield();
        static constexpr int32_t kFlags[4][3] = {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}, {1, 0, 1}};
        for (int32_t list = 0; list < 4; ++list)
            for (int32_t k = 0; k < 3; ++k)
                g_World->SetModeFlag(list, k, kFlags[list][k]);
    }
}

void WorldParams::ReadAreas(const CPropTree& table, WorldParams& scene) {
    scene.cloudAreaCount = 0;
    char key[16];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(key, sizeof key, "Area%02d", i);
        const CPropTree* area = Table(table, key);
        if (!area || Int(*area, "Num") == 0) continue;
        sCloudArea& out = scene.cloudAreas[static_cast<size_t>(scene.cloudAreaCount++)];
        out.boxMin[0] = Float(*area, "BoxMinX");
        out.boxMin[1] = Float(*area, "BoxMinY");
        out.boxMin[2] = Float(*area, "BoxMinZ");
        out.boxMax[0] = Float(*area, "BoxMaxX");
        out.boxMax[1] = Float(*area, "BoxMaxY");
        out.boxMax[2] = Float(*area, "BoxMaxZ");
        const int32_t num = Int(*area, "Num");
        out.count = num < 0 ? 0 : num > kMaxCloudsPerArea ? kMaxCloudsPerArea : num;
        out.weights[0] = Float(*area, "SmallWeight");
        out.weights[1] = Float(*area, "MediumWeight");
        out.weights[2] = Float(*area, "BigWeight");
    }
    scene.PlaceClouds();
}

namespace {

// Every mood slot of a party the scene's music table names goes to the music manager, an empty one
// too: a mood the scene leaves out must not keep the last scene's track.
void RegisterMusic(const WorldParams::sMusic& slot, int32_t party, int32_t mood) {
    cMusicManager* music = cMusicManager::Instance();
    if (!music) return;
    cMusicRequest request;
    request.fileName = slot.path;
    request.channelSet = slot.channel;
    if (slot.soundEffect.Length() != 0)
        if (cSoundContainer* library = cSoundContainer::Instance()) request.soundEffect = library->Find(slot.soundEffect);
    music->SetMusicEntry(request, party, mood);
}

} // namespace

void WorldParams::ReadSound(const CPropTree& sound, WorldParams& scene) {
    if (const CPropTree* ambient = Table(sound, "Ambient")) {
        static constexpr const char* kSlots[3] = {"Ocean", "Air", "Underwater"};
        for (size_t slot = 0; slot < 3; ++slot) {
            const CPropTree* entry = Table(*ambient, kSlots[slot]);
            if (!entry || !IsType(*entry, "FileName", kPropString)) continue;
            const cString file = Text(*entry, "FileName");
            if (file.Length() == 0) continue;
            sAmbientSound& out = scene.ambientSounds[slot];
            out.path = cString("sound/environment/").Concat(file);
            if (IsType(*entry, "Distance", kPropFloat)) out.distance = Float(*entry, "Distance");
            if (IsType(*entry, "Distance2", kPropFloat)) out.distance2 = Float(*entry, "Distance2");
        }
    }
    if (const CPropTree* music = Table(sound, "Music")) {
        for (size_t party = 0; party < 2; ++party) {
            const CPropTree* moods = Table(*music, party == 0 ? "Party0" : "Party1");
            if (!moods) {
                if (party == 0) continue;
                break;
            }
            for (size_t mood = 0; mood < kMoodCount; ++mood) {
                sMusic& slot = scene.music[party][mood];
                slot.path = cString();
                slot.channel = cString();
                const CPropTree* entry = Table(*moods, kMoodNames[mood]);
                if (!entry) continue;
                if (IsType(*entry, "FileName", kPropString) && Text(*entry, "FileName").Length() != 0)
                    slot.path = cString("sound/music/").Concat(Text(*entry, "FileName"));
                if (IsType(*entry, "Channel", kPropString)) slot.channel = Text(*entry, "Channel");
                if (IsType(*entry, "SoundEffect", kPropString) && Text(*entry, "SoundEffect").Length() != 0)
                    slot.soundEffect = Text(*entry, "SoundEffect");
            }
            for (size_t mood = 0; mood < kMoodCount; ++mood)
                RegisterMusic(scene.music[party][mood], static_cast<int32_t>(party), static_cast<int32_t>(mood));
        }
    }
}

void WorldParams::ReadAfterEffects(const char* text, WorldParams& scene) {
    if (!text) return;
    std::string piece;
    bool inside = false;
    const auto flush = [&] {
        if (piece.empty()) return;
        // Pieces are kept whole at any length.
        std::string cut = piece;
        while (!cut.empty() && cut.back() == '"')
            cut.pop_back();
        size_t start = 0;
        while (start < cut.size() && cut[start] == '"')
            ++start;
        scene.afterEffects.Add(cString(cut.substr(start).c_str()));
        piece.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (*p == '"') inside = !inside;
        if (*p == ',' && !inside) {
            flush();
            continue;
        }
        piece += *p;
    }
    flush();
}

namespace {

// The file renames of the scene's "Files" table (fileSystemLua), in place of the last scene's.
void ApplyFileRenames(const WorldParams& scene) {
    cFileSystem* fs = GetFileSystem();
    if (!fs) return;
    fs->ClearRedirects();
    if (scene.fileSystemLua.Length() == 0) return;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    if (context.RunFile(scene.fileSystemLua, false) != 0) return;
    const cScriptValue files = context.Globals().Field("Files");
    if (!files.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = files.Index(i);
        if (!entry.IsTable()) break;
        cString name;
        cString newName;
        entry.Field("name").ToStringOr(name, "");
        entry.Field("newname").ToStringOr(newName, "");
        fs->AddRedirect(name, newName);
    }
}

} // namespace

void WorldParams::ApplySceneResources(WorldParams& scene) {
    // The scene's textures under the names the shader definitions take texture sources by. The
    // texture atlas is one picture for both of its names.
    if (cShaderParameterTable* table = cShaderParameterTable::Instance()) {
        const EnvironmentSettings& env = scene.environment;
        const std::pair<const char*, const cString*> names[] = {
            {"ReflectionCubeMap", &env.reflectionCubeMap}, {"CloudShadowMap", &env.cloudShadowMap},
            {"DiffAtlas_A", &env.diffAtlas},               {"DiffAtlas_B", &env.diffAtlas},
            {"NormAtlas", &env.normAtlas},                 {"MaskTexture", &env.maskTexture},
            {"NoiseTexture", &env.noiseTexture},           {"TerrainLUT", &GetTerrainShaderConstants().lookUpTable},
            {"StaticShadowTexture", &env.staticShadowTexture}};
        for (const auto& [key, name] : names)
            table->SetString(cString(key), *name);
    }
    // Each environment sound with a file goes to the sound system with its definition from the
    // sound library.
    cSoundSystem* sound = cSoundSystem::Instance();
    cSoundContainer* library = cSoundContainer::Instance();
    if (sound && library)
        for (size_t i = 0; i < scene.ambientSounds.size(); ++i) {
            sAmbientSound& slot = scene.ambientSounds[i];
            if (slot.started || slot.path.Length() == 0) continue;
            sEnvironmentSound entry;
            entry.definition = library->Find(slot.path);
            entry.fileName = slot.path;
            entry.distance = slot.distance;
            entry.distance2 = slot.distance2;
            sound->SetEnvironmentSound(entry, static_cast<int32_t>(i));
            slot.started = true;
        }
    ApplyFileRenames(scene);
    // The bush atlases of the texture the scene's lights named.
    if (cFoliageManager* foliage = cFoliageManager::Instance()) foliage->UpdateAtlases();
}
