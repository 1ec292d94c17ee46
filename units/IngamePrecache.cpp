#include "units/IngamePrecache.h"

#include "core/DebugLog.h"
#include "files/FileBlock.h"
#include "media/SoundContainer.h"
#include "media/SoundResource.h"
#include "render/TextureManager.h"
#include "render/Texture.h"
#include "scene/ResourceManager.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/LoadingProgress.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"

const std::array<const char*, IngamePrecache::kSoundBankCount> IngamePrecache::kSoundBanks = {
    "sound/environment/environment_big_fire.fsb",
    "sound/environment/environment_windnoise.fsb",
    "sound/environment/environment_waterpressure_underwater.fsb",
    "sound/environment/environment_fighter_planefall.fsb",
    "sound/environment/environment_small_planefall.fsb",
    "sound/environment/environment_big_screw_underwater.fsb",
    "sound/environment/environment_mediumship_ambience.fsb",
    "sound/environment/environment_underwater.fsb",
    "sound/environment/environment_smoke.fsb",
};

namespace {

// The names of one array of the table into slots 1..names.size().
void ReadNames(const cScriptValue& table, const char* field, std::vector<cString>& names) {
    const cScriptValue list = table.Field(field);
    if (!list.IsTable()) return;
    cScriptValue key, value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value)) {
        int32_t index = 0;
        if (!key.GetWholeNumber(index) || index < 1 || index > static_cast<int32_t>(names.size())) {
            DebugPrintf("IngamePrecache: skipped the %s entry with key %s: not a slot from 1 to %d", field,
                        key.ToText().CStr(), static_cast<int32_t>(names.size()));
            continue;
        }
        if (!value.IsString()) {
            DebugPrintf("IngamePrecache: skipped %s entry %d: not a name", field, index);
            continue;
        }
        names[static_cast<size_t>(index - 1)] = cString(value.ToString());
    }
}

float Step(int32_t done) {
    return static_cast<float>(done) / static_cast<float>(IngamePrecache::kResourceCount);
}

} // namespace

IngamePrecache::IngamePrecache() : textureNames(kTextureCount), modelNames(kModelCount) {}

IngamePrecache::~IngamePrecache() = default;

void IngamePrecache::ReadLists(const cScriptValue& table) {
    listsRead = true;
    if (!table.IsTable()) return;
    ReadNames(table, "Textures", textureNames);
    ReadNames(table, "Models", modelNames);
}

void IngamePrecache::ReadListsFromFile() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) {
        listsRead = true;
        return;
    }
    context.RunFileAll(kListsFile, false);
    ReadLists(context.Globals().Field("IngamePrecache"));
    context.Close();
}

bool IngamePrecache::Load() {
    if (Loaded()) return false;
    if (!listsRead) ReadListsFromFile();
    cRefPtr<cFileBlock> block = cFileBlock::Open("IngamePrecache");

    textures.resize(kTextureCount);
    for (int32_t i = 0; i < kTextureCount; ++i) {
        const cString& name = textureNames[static_cast<size_t>(i)];
        if (name.Length() != 0) textures[static_cast<size_t>(i)].Attach(LoadManagedTexture(name));
        LoadingProgressStep(1, Step(i));
    }

    soundBanks.resize(kSoundBankCount);
    cSoundContainer* container = cSoundContainer::Instance();
    for (int32_t i = 0; i < kSoundBankCount; ++i) {
        if (container)
            soundBanks[static_cast<size_t>(i)] = container->Find(cString(kSoundBanks[static_cast<size_t>(i)]));
        LoadingProgressStep(1, Step(kTextureCount + i));
    }

    models.resize(kModelCount);
    for (int32_t i = 0; i < kModelCount; ++i) {
        const cString& name = modelNames[static_cast<size_t>(i)];
        if (name.Length() != 0) models[static_cast<size_t>(i)].Attach(ToResource(name));
        LoadingProgressStep(1, Step(kTextureCount + kSoundBankCount + i));
    }
    return true;
}

cTexture* IngamePrecache::Texture(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(textures.size()) ? textures[static_cast<size_t>(slot)].Get()
                                                                     : nullptr;
}

cSoundResource* IngamePrecache::SoundBank(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(soundBanks.size()) ? soundBanks[static_cast<size_t>(slot)].Get()
                                                                       : nullptr;
}

cSceneGeometryResource* IngamePrecache::Model(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(models.size()) ? models[static_cast<size_t>(slot)].Get() : nullptr;
}

IngamePrecache* GetIngamePrecache() {
    if (IngamePrecache* precache = IngamePrecache::Instance()) return precache;
    // The registry destroys in reverse order of creation: the services the held resources go back
    // to are made first, so they outlive the precache.
    GetSceneGeometryFactory();
    GetResourceManager();
    return new IngamePrecache();
}

void RunIngamePrecache() {
    GetIngamePrecache()->Load();
}
