// The mixing model of the sound system, read from "sound/soundsetup.lua": the tuning values, the
// channel groups with their DSP units, the listeners, the categories and the sound types. The
// file runs in a fresh Lua state with the base library only; tables are walked in Lua's own
// traversal order (array part, then hash part), which numbers their entries.
#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "media/SoundSystem.h"

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <strings.h>

using namespace platform;

namespace {

constexpr const char* kSetupFile = "sound/soundsetup.lua";

float FieldNumber(lua_State* lua, int32_t table, const char* key, float fallback) {
    lua_getfield(lua, table, key);
    const float value = lua_type(lua, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(lua, -1)) : fallback;
    lua_pop(lua, 1);
    return value;
}

float GlobalNumber(lua_State* lua, const char* key, float fallback) {
    return FieldNumber(lua, LUA_GLOBALSINDEX, key, fallback);
}

struct sLuaCloser {
    void operator()(lua_State* lua) const { lua_close(lua); }
};

struct sDspRow {
    const char* typeName;
    int32_t type;
    struct {
        const char* key;
        float fallback;
    } parameters[15];
    int32_t count;
};

const sDspRow kDspRows[] = {
    {"Lowpass", FMOD_DSP_TYPE_LOWPASS, {{"Cutoff", 5000}, {"Resonance", 1.0f}}, 2},
    {"LowpassSimple", FMOD_DSP_TYPE_LOWPASS_SIMPLE, {{"Cutoff", 5000}}, 1},
    {"Distortion", FMOD_DSP_TYPE_DISTORTION, {{"Level", 0.5f}}, 1},
    {"Compressor", FMOD_DSP_TYPE_COMPRESSOR, {{"Threshold", 0}, {"Attack", 50}, {"Release", 50}, {"Gain", 0}}, 4},
    {"SFXReverb",
     FMOD_DSP_TYPE_SFXREVERB,
     {{"DryLevel", 0},
      {"Room", 0},
      {"RoomHF", 0},
      {"RoomRolloff", 10.0f},
      {"DecayTime", 1.0f},
      {"DecayHFRatio", 0.5f},
      {"ReflectionsLevel", 10000},
      {"ReflectionsDelay", 0.02f},
      {"ReverbLevel", 0},
      {"ReverbDelay", 0.04f},
      {"Diffusion", 100},
      {"Density", 100},
      {"HFReference", 5000},
      {"RoomLF", 0},
      {"LFReference", 250}},
     15},
};

} // namespace

cLayerDsp* cSoundSystem::BuildDspChain(lua_State* lua, int32_t index) {
    if (!library || lua_type(lua, index) != LUA_TTABLE) return nullptr;
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(lua) + index + 1;
    lua_getfield(lua, index, "Type");
    // Only a string names a type (a number would convert to text in Lua).
    const char* typeName = lua_type(lua, -1) == LUA_TSTRING ? lua_tostring(lua, -1) : nullptr;
    const sDspRow* row = nullptr;
    for (const sDspRow& candidate : kDspRows)
        if (typeName && strcasecmp(typeName, candidate.typeName) == 0) row = &candidate;
    lua_pop(lua, 1);
    if (!row) return nullptr;
    cLayerDsp* dsp = nullptr;
    if (library->CreateDSPByType(row->type, &dsp) == FMOD_ERR_MEMORY) GetMemoryStats("Out of sounjd memory:");
    if (!dsp) return nullptr;
    for (int32_t i = 0; i < row->count; ++i)
        dsp->SetParameter(i, FieldNumber(lua, index, row->parameters[i].key, row->parameters[i].fallback));
    return dsp;
}

void cSoundSystem::Setup() {
    if (library) library->GetMasterChannelGroup(&masterGroup);
    std::unique_ptr<lua_State, sLuaCloser> state(luaL_newstate());
    if (!state) return;
    lua_State* lua = state.get();
    lua_pushcfunction(lua, luaopen_base);
    lua_call(lua, 0, 0);
    cFileSystem* files = GetFileSystem();
    uint32_t size = 0;
    uint8_t* data = files ? files->ReadWholeFile(kSetupFile, &size) : nullptr;
    if (!data) return;
    // A script error ends the chunk; the globals set before it still count.
    if (luaL_loadbuffer(lua, reinterpret_cast<const char*>(data), size, kSetupFile) != 0 ||
        lua_pcall(lua, 0, 0, 0) != 0) {
        DebugPrintLine("%s: %s", kSetupFile, lua_tostring(lua, -1));
        lua_pop(lua, 1);
    }
    files->FreeFileData(data);

    playerSoundBoost = GlobalNumber(lua, "PlayerSoundBoost", playerSoundBoost);
    hrtfMinAngle = GlobalNumber(lua, "HRTFMinAngle", hrtfMinAngle);
    hrtfMaxAngle = GlobalNumber(lua, "HRTFMaxAngle", hrtfMaxAngle);
    hrtfFrequency = GlobalNumber(lua, "HRTFFreq", hrtfFrequency);
    dopplerConstant = GlobalNumber(lua, "DopplerConstant", dopplerConstant);
    dopplerMin = GlobalNumber(lua, "DopplerMin", dopplerMin);
    dopplerMax = GlobalNumber(lua, "DopplerMax", dopplerMax);
    soundDistance[0] = GlobalNumber(lua, "SoundDistance1", soundDistance[0]);
    soundDistance[1] = GlobalNumber(lua, "SoundDistance2", soundDistance[1]);
    soundDistance[2] = GlobalNumber(lua, "SoundDistance3", soundDistance[2]);
    soundDistance[3] = GlobalNumber(lua, "SoundDistance4", soundDistance[3]);
    passDistance = GlobalNumber(lua, "PassDistance", passDistance);
    passTime = GlobalNumber(lua, "PassTime", passTime);
    // The library's rear lowpass takes the three HRTF values (a set it refuses leaves its own).
    if (library) {
        sSoundAdvancedSettings settings;
        library->GetAdvancedSettings(&settings);
        settings.hrtfMinAngle = hrtfMinAngle;
        settings.hrtfMaxAngle = hrtfMaxAngle;
        settings.hrtfFrequency = hrtfFrequency;
        library->SetAdvancedSettings(settings);
    }

    lua_getglobal(lua, "Channelgroups");
    if (lua_type(lua, -1) == LUA_TTABLE) {
        const int32_t table = lua_gettop(lua);
        lua_pushnil(lua);
        while (lua_next(lua, table) != 0) {
            const int32_t value = lua_gettop(lua);
            if (lua_type(lua, -2) == LUA_TSTRING && lua_type(lua, value) == LUA_TTABLE) {
                const cString key(lua_tostring(lua, -2));
                lua_getfield(lua, value, "DSP");
                const int32_t dspList = lua_gettop(lua);
                if (std::strcmp(key.CStr(), "System") == 0) {
                    if (lua_type(lua, dspList) == LUA_TTABLE) {
                        lua_pushnil(lua);
                        while (lua_next(lua, dspList) != 0) {
                            if (cLayerDsp* dsp = BuildDspChain(lua, lua_gettop(lua))) {
                                systemDsps.push_back(dsp);
                                library->AddDSP(dsp);
                            }
                            lua_pop(lua, 1);
                        }
                    }
                } else if (library) {
                    cSoundChannelGroup record;
                    record.name = key;
                    library->CreateChannelGroup(key.CStr(), &record.group);
                    if (record.group) {
                        record.group->SetVolume(FieldNumber(lua, value, "Volume", 1.0f));
                        record.group->SetPitch(FieldNumber(lua, value, "Pitch", 1.0f));
                    }
                    if (lua_type(lua, dspList) == LUA_TTABLE) {
                        lua_pushnil(lua);
                        while (lua_next(lua, dspList) != 0) {
                            if (cLayerDsp* dsp = BuildDspChain(lua, lua_gettop(lua))) {
                                record.dsps.push_back(dsp);
                                if (record.group) record.group->AddDSP(dsp);
                            }
                            lua_pop(lua, 1);
                        }
                    }
                    channelGroups.push_back(std::move(record));
                }
                lua_pop(lua, 1);
            }
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);

    lua_getglobal(lua, "Listeners");
    if (lua_type(lua, -1) == LUA_TTABLE) {
        const int32_t table = lua_gettop(lua);
        lua_pushnil(lua);
        while (lua_next(lua, table) != 0) {
            if (lua_type(lua, -1) == LUA_TSTRING) AddListener(cSoundListener(cString(lua_tostring(lua, -1))));
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);

    lua_getglobal(lua, "Categories");
    if (lua_type(lua, -1) == LUA_TTABLE) {
        const int32_t table = lua_gettop(lua);
        lua_pushnil(lua);
        while (lua_next(lua, table) != 0) {
            if (lua_type(lua, -1) == LUA_TTABLE) {
                const int32_t value = lua_gettop(lua);
                auto* category = new cSoundCategory();
                lua_getfield(lua, value, "Name");
                if (lua_type(lua, -1) == LUA_TSTRING) category->name = lua_tostring(lua, -1);
                lua_pop(lua, 1);
                category->volume = FieldNumber(lua, value, "Volume", 1.0f);
                AddCategory(category);
                category->Release();
            }
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);

    lua_getglobal(lua, "SoundTypes");
    if (lua_type(lua, -1) == LUA_TTABLE) {
        const int32_t table = lua_gettop(lua);
        lua_pushnil(lua);
        while (lua_next(lua, table) != 0) {
            const int32_t value = lua_gettop(lua);
            if (lua_type(lua, -2) == LUA_TSTRING) {
                cSoundType type;
                type.name = lua_tostring(lua, -2);
                if (lua_type(lua, value) == LUA_TTABLE) {
                    lua_pushnil(lua);
                    while (lua_next(lua, value) != 0) {
                        if (lua_type(lua, -2) == LUA_TSTRING && lua_type(lua, -1) == LUA_TSTRING) {
                            const auto index = static_cast<size_t>(listeners.IndexOf(cString(lua_tostring(lua, -2))));
                            if (type.groups.size() <= index) type.groups.resize(index + 1, nullptr);
                            type.groups[index] = FindChannelGroup(cString(lua_tostring(lua, -1)));
                        }
                        lua_pop(lua, 1);
                    }
                }
                soundTypes.push_back(std::move(type));
            }
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);
}
