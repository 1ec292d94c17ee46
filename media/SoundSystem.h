#pragma once
// The one object through which the game makes sound. It owns the sound library (platform/sound),
// the mixing model read from "sound/soundsetup.lua" (categories, channel groups with their DSP
// units, listeners and sound types), the live sound objects, the environment sounds and the bank
// cache. Once per frame the game hands it the camera's transform and velocity: it updates every
// live object, places the listener, advances the library and drops the finished objects.
//
// Volume of every object: category duck x category volume x (muted ? 0 : scene fade x master
// volume) x the object's fade, gate and base volumes. Category masks: bit n is category n; the
// operations on every category use 0xFFFF. A category index outside 0..31 (FindCategory's -1 for
// a name the setup lacks) plays in a neutral category: volume 1, never paused, in no mask.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/TimeValue.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "media/EnvironmentSound.h"
#include "media/SoundCategory.h"
#include "media/SoundChannelGroup.h"
#include "media/SoundListeners.h"
#include "media/SoundType.h"
#include "platform/sound/SoundLibrary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cSoundBankCache;
class cSoundObject;
class cSoundResource;
struct lua_State;

class cSoundSystem : public cRegisteredSingleton<cSoundSystem> {
public:
    ~cSoundSystem() override;

    // The per-frame step with the camera's transform (row 1 up, row 2 forward, row 3 position)
    // and velocity.
    virtual void Update(const cMatrix4& transform, const cVector3& velocity);
    // The step of Update with the frame time given (Update measures it on the application clock).
    void Step(float dt, const cMatrix4& transform, const cVector3& velocity);
    // 1 mono, 2 stereo, 3 quad, 4 surround, 5 five-point-one, 6 seven-point-one.
    virtual int32_t GetSpeakerLayout() const = 0;
    virtual cSoundObject* CreateSampleObject(cSoundResource* definition, int32_t category, int32_t type,
                                             bool persistent);
    virtual cSoundObject* CreateSpatialObject(cSoundResource* definition, int32_t category, int32_t type,
                                              bool persistent);

    // Makes the object for a definition and keeps it live; empty when nothing was made.
    cRefPtr<cSoundObject> Play(cSoundResource* definition, int32_t category, int32_t type, bool persistent);
    // Appends an object made elsewhere to the live list and updates it once.
    void Adopt(cSoundObject* object);
    void SetEnvironmentSound(const sEnvironmentSound& entry, int32_t slot);
    void ReleaseEnvironmentSounds();
    void DumpObjects() const;

    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }
    void Mute();
    void Unmute();
    bool IsMuted() const { return muted; }
    void GetMemoryStats(const char* label) const;
    cSoundBankCache* GetContainer() const { return bankCache.get(); }
    platform::cSoundLibrary* Library() const { return library.get(); }

    // Setup and lookups.
    void Setup();
    int32_t FindCategory(const cString& name) const;
    int32_t FindSoundType(const cString& name) const;
    platform::cLayerChannelGroup* FindChannelGroup(const cString& name) const;
    cSoundCategory* GetCategorySlot(int32_t index);
    cSoundCategory* GetCategorySlot(const cString& name) { return GetCategorySlot(FindCategory(name)); }
    void AddCategory(cSoundCategory* category);
    platform::cLayerDsp* BuildDspChain(lua_State* lua, int32_t index);

    // Categories.
    float GetCategoryVolume(const cSoundCategory* category) const {
        const float global = muted ? 0.0f : sceneFade * masterVolume;
        if (!category) return global;
        return category->duck * category->volume * global;
    }
    void SetCategoryVolume(int32_t index, float volume);
    void SetCategoryDuck(int32_t index, float duck);
    void SetCategoriesVolume(uint32_t mask, float volume);
    void SetCategoriesDuck(uint32_t mask, float duck);
    void SetCategoryPaused(int32_t index, bool paused);
    void SetCategoriesPaused(uint32_t mask, bool paused);
    void MarkCategories(uint32_t mask);
    void DuckForeground(bool on);
    static uint32_t CategoryBit(int32_t index);

    // Listeners and routing.
    void SetListener(const cString& name);
    void AddListener(const cSoundListener& listener);
    platform::cLayerChannelGroup* GetChannelGroupForType(int32_t type) {
        if (type < 0 || type >= static_cast<int32_t>(soundTypes.size())) return nullptr;
        std::vector<platform::cLayerChannelGroup*>& groups = soundTypes[static_cast<size_t>(type)].groups;
        const auto index = static_cast<size_t>(listeners.currentIndex);
        if (groups.size() <= index) groups.resize(index + 1, nullptr);
        return groups[index];
    }
    int32_t GetDistanceBand(float distance) const {
        for (int32_t band = 0; band < 4; ++band)
            if (distance < soundDistance[band]) return band;
        return 4;
    }
    int32_t GetSoundTypeForBand(int32_t type, int32_t band) const;

    // Setup values.
    float playerSoundBoost = 1.0f;
    float hrtfMinAngle = 180.0f;
    float hrtfMaxAngle = 360.0f;
    float hrtfFrequency = 5000.0f;
    float dopplerConstant = 2000.0f;
    float dopplerMin = 0.5f;
    float dopplerMax = 2.0f;
    float soundDistance[4] = {800.0f, 1200.0f, 1800.0f, 2200.0f};
    float passDistance = 200.0f;
    float passTime = 3.0f;

    std::vector<cSoundType> soundTypes;
    float sceneFade = 1.0f;
    bool soundEnabled = true;
    cRefPtr<cSoundObject> environmentObjects[3];
    cRefPtr<cSoundResource> environmentResources[3];
    cRefArray<cSoundObject> liveObjects;
    cRefArray<cSoundCategory> categories;
    cSoundListeners listeners;
    int32_t currentListener = -1;
    std::vector<cSoundChannelGroup> channelGroups;
    std::vector<platform::cLayerDsp*> systemDsps;
    platform::cLayerChannelGroup* masterGroup = nullptr;
    int32_t objectsCreated = 0;
    int32_t objectsRemoved = 0;
    int32_t audibilityChanges = 0;
    int32_t duckRequests = 0;
    // The output level of the last second, as logged.
    platform::sOutputLevels lastLevels;

protected:
    cSoundSystem();
    // The shut-down the concrete class runs before the library closes.
    void ShutDown();

    std::unique_ptr<platform::cSoundLibrary> library;
    std::unique_ptr<cSoundBankCache> bankCache;
    cTimeValue lastUpdateTime;
    float masterVolume = 1.0f;
    bool muted = false;
    double levelClock = 0.0;
    // A category for indices outside the table: volume 1, never paused, in no mask.
    cRefPtr<cSoundCategory> neutralCategory;

private:
    // The distance variant of a type by its name ("engine" in band 2 is "engine_dist2").
    int32_t LookUpSoundTypeForBand(int32_t type, int32_t band) const;
    // GetSoundTypeForBand's answers for bands 0 to 4, per type.
    mutable std::vector<std::array<int32_t, 5>> bandTypes;
};
