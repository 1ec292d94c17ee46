#include "media/SoundSystem.h"

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "media/MusicManager.h"
#include "media/SoundAmbient.h"
#include "media/SoundBank.h"
#include "media/SoundBankCache.h"
#include "media/SoundEvent.h"
#include "media/SoundSample3D.h"
#include "platform/movie/Bink.h"

#include <cmath>
#include <strings.h>

using namespace platform;

namespace {

cTimeValue ClockNow() {
    cClock* clock = cClock::Instance();
    return clock ? clock->GetCurrent() : cTimeValue{};
}

} // namespace

cSoundSystem::cSoundSystem() {
    neutralCategory.Attach(new cSoundCategory());
    neutralCategory->index = -1;
}

cSoundSystem::~cSoundSystem() {
    // Movie sound tracks are sounds of the library too.
    platform::BinkForgetSoundSystem(library.get());
}

void cSoundSystem::ShutDown() {
    delete cMusicManager::Instance();
    for (size_t i = channelGroups.size(); i-- > 0;) {
        cSoundChannelGroup& record = channelGroups[i];
        for (size_t d = record.dsps.size(); d-- > 0;) {
            record.dsps[d]->Remove();
            record.dsps[d]->Release();
        }
        if (record.group) record.group->Release();
    }
    channelGroups.clear();
    soundTypes.clear();
    ReleaseEnvironmentSounds();
    liveObjects.Resize(0);
    const cMatrix4 identity;
    Step(0.0f, identity, cVector3{});
    Step(0.0f, identity, cVector3{});
    bankCache.reset();
}

void cSoundSystem::Update(const cMatrix4& transform, const cVector3& velocity) {
    const cTimeValue now = ClockNow();
    float dt = 0.0f;
    if (now.TicksPerSecond() == lastUpdateTime.TicksPerSecond()) {
        dt = now.Difference(lastUpdateTime).ToSeconds();
    } else if (lastUpdateTime.Ticks() != 0) {
        dt = static_cast<float>(lastUpdateTime.ConvertTicks(now) - lastUpdateTime.Ticks()) /
             static_cast<float>(lastUpdateTime.TicksPerSecond());
    }
    if (!(dt >= 0.0f)) dt = 0.0f;
    lastUpdateTime = now;
    Step(dt, transform, velocity);
}

void cSoundSystem::Step(float dt, const cMatrix4& transform, const cVector3& givenVelocity) {
    if (cMusicManager* music = cMusicManager::Instance()) music->Update(dt);
    cVector3 velocity = givenVelocity;
    const float s = std::fabs(velocity.x) + std::fabs(velocity.y) + std::fabs(velocity.z);
    const cVector3& stored = listeners.velocity;
    const float p = std::fabs(stored.x) + std::fabs(stored.y) + std::fabs(stored.z);
    // A camera cut or a wild value would give the listener a Doppler jump: such a frame hears none.
    // With dt 0 the jump threshold is infinite.
    if (std::fabs(s - p) >= 50.0f / dt || s >= 600.0f) velocity = cVector3{};
    listeners.velocity = velocity;
    listeners.transform = transform;
    for (int32_t i = 0; i < liveObjects.Count(); ++i) {
        cSoundObject* object = liveObjects.Get(i);
        object->Update(dt, listeners);
        if (object->AudibilityChanged()) ++audibilityChanges;
    }
    if (library) {
        const auto& m = transform.m;
        library->Set3DListenerAttributes({m[3][0], m[3][1], m[3][2]}, {velocity.x, velocity.y, velocity.z},
                                         {m[2][0], m[2][1], m[2][2]}, {m[1][0], m[1][1], m[1][2]});
        library->Update(dt);
        levelClock += dt;
        if (levelClock >= 1.0) {
            levelClock -= std::floor(levelClock);
            lastLevels = library->TakeOutputLevels();
            if (library->IsLoopback() && !library->IsNoSound())
                DebugPrintLine("cSoundSystem: output peak %.3f rms %.3f", static_cast<double>(lastLevels.peak),
                               static_cast<double>(lastLevels.rms));
        }
    }
    for (int32_t i = 0; i < liveObjects.Count();) {
        cSoundObject* object = liveObjects.Get(i);
        if (!object->EndFrame()) {
            ++i;
            continue;
        }
        object->Stop(false);
        const int32_t last = liveObjects.Count() - 1;
        liveObjects.Set(i, liveObjects.Get(last));
        liveObjects.Resize(last);
        ++objectsRemoved;
    }
}

cRefPtr<cSoundObject> cSoundSystem::Play(cSoundResource* definition, int32_t category, int32_t type, bool persistent) {
    cRefPtr<cSoundObject> handle;
    if (!definition) return handle;
    cSoundObject* made = nullptr;
    if (definition->params.mode == 0)
        made = CreateSampleObject(definition, category, type, persistent);
    else if (definition->params.mode == 1)
        made = CreateSpatialObject(definition, category, type, persistent);
    if (!made) return handle;
    liveObjects.Add(made);
    handle.Attach(made);
    return handle;
}

cSoundObject* cSoundSystem::CreateSampleObject(cSoundResource* definition, int32_t category, int32_t type,
                                               bool persistent) {
    ++objectsCreated;
    if (!definition->HasSample()) return nullptr;
    return new cSoundSample(definition, GetCategorySlot(category), type, persistent);
}

cSoundObject* cSoundSystem::CreateSpatialObject(cSoundResource* definition, int32_t category, int32_t type,
                                                bool persistent) {
    ++objectsCreated;
    if (definition->HasSample()) return new cSoundSample3D(definition, GetCategorySlot(category), type, persistent);
    // A definition that names no event (a missing project or group) plays nothing.
    if (!definition->eventInfo) return nullptr;
    return new cSoundEvent3D(definition, GetCategorySlot(category), type, persistent);
}

void cSoundSystem::Adopt(cSoundObject* object) {
    if (!object) return;
    liveObjects.Add(object);
    object->Update(0.0f, listeners);
}

void cSoundSystem::SetEnvironmentSound(const sEnvironmentSound& entry, int32_t slot) {
    if (!soundEnabled || slot < 0 || slot > 2) return;
    if (entry.definition.Get() == environmentResources[slot].Get()) return;
    if (environmentObjects[slot]) environmentObjects[slot]->Stop(false);
    environmentObjects[slot].Reset();
    environmentResources[slot] = entry.definition;
    if (!entry.definition || !entry.definition->HasSample()) return;
    cSoundCategory* category = GetCategorySlot(cString("3DEffect"));
    auto* ambient = new cSoundAmbient(entry, slot, category);
    liveObjects.Add(ambient);
    environmentObjects[slot].Attach(ambient);
}

void cSoundSystem::ReleaseEnvironmentSounds() {
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (environmentObjects[slot]) environmentObjects[slot]->Stop(false);
        environmentObjects[slot].Reset();
        environmentResources[slot].Reset();
    }
}

void cSoundSystem::DumpObjects() const {
    for (int32_t i = 0; i < liveObjects.Count(); ++i) {
        cSoundObject* o = liveObjects.Get(i);
        DebugPrintLine(" cSoundObject:%s ch:0x%p over:%d/%d persistent:%d real:%d paused:%d tick:%d play%%:%.3f",
                       o->name.CStr(), reinterpret_cast<void*>(static_cast<uintptr_t>(o->GetHandle())), o->stopped,
                       o->IsFinished(), o->persistent, o->IsReal(), o->IsPaused(), o->ticks,
                       static_cast<double>(o->GetPlayFraction()));
    }
}

void cSoundSystem::SetMasterVolume(float volume) {
    masterVolume = volume;
    MarkCategories(0xFFFF);
}

void cSoundSystem::Mute() {
    if (muted) return;
    muted = true;
    MarkCategories(0xFFFF);
}

void cSoundSystem::Unmute() {
    if (!muted) return;
    muted = false;
    MarkCategories(0xFFFF);
}

void cSoundSystem::GetMemoryStats(const char* label) const {
    int32_t current = 0, peak = 0;
    if (library) library->GetMemoryStats(&current, &peak);
    DebugPrintLine("%s sound memory %d peak %d", label ? label : "", current, peak);
}

int32_t cSoundSystem::FindCategory(const cString& name) const {
    for (int32_t i = 0; i < categories.Count(); ++i) {
        const cSoundCategory* category = categories.Get(i);
        if (category && category->name.EqualsNoCaseStr(name)) return i;
    }
    return -1;
}

int32_t cSoundSystem::FindSoundType(const cString& name) const {
    for (size_t i = 0; i < soundTypes.size(); ++i)
        if (soundTypes[i].name.EqualsNoCaseStr(name)) return static_cast<int32_t>(i);
    return 0;
}

cLayerChannelGroup* cSoundSystem::FindChannelGroup(const cString& name) const {
    for (const cSoundChannelGroup& record : channelGroups)
        if (record.name.EqualsNoCaseStr(name)) return record.group;
    return nullptr;
}

cSoundCategory* cSoundSystem::GetCategorySlot(int32_t index) {
    // Indices outside the 32 bits of a mask (and -1 from a failed lookup) get the neutral category.
    if (index < 0 || index >= 32) return neutralCategory.Get();
    while (categories.Count() <= index) {
        auto* empty = new cSoundCategory();
        empty->index = categories.Count();
        categories.Add(empty);
        empty->Release();
    }
    return categories.Get(index);
}

void cSoundSystem::AddCategory(cSoundCategory* category) {
    category->index = categories.Count();
    categories.Add(category);
}

uint32_t cSoundSystem::CategoryBit(int32_t index) {
    return index >= 0 && index < 32 ? 1u << index : 0u;
}

void cSoundSystem::SetCategoryVolume(int32_t index, float volume) {
    if (index < 0 || index >= categories.Count()) return;
    cSoundCategory* category = categories.Get(index);
    if (category->volume == volume) return;
    category->volume = volume;
    MarkCategories(CategoryBit(index));
}

void cSoundSystem::SetCategoryDuck(int32_t index, float duck) {
    if (index < 0 || index >= categories.Count()) return;
    cSoundCategory* category = categories.Get(index);
    if (category->duck == duck) return;
    category->duck = duck;
    MarkCategories(CategoryBit(index));
}

void cSoundSystem::SetCategoriesVolume(uint32_t mask, float volume) {
    for (int32_t i = 0; i < categories.Count() && i < 32; ++i) {
        if (!(mask & (1u << i))) continue;
        if (categories.Get(i)->volume == volume)
            mask &= ~(1u << i);
        else
            categories.Get(i)->volume = volume;
    }
    if (mask) MarkCategories(mask);
}

void cSoundSystem::SetCategoriesDuck(uint32_t mask, float duck) {
    for (int32_t i = 0; i < categories.Count() && i < 32; ++i) {
        if (!(mask & (1u << i))) continue;
        if (categories.Get(i)->duck == duck)
            mask &= ~(1u << i);
        else
            categories.Get(i)->duck = duck;
    }
    if (mask) MarkCategories(mask);
}

void cSoundSystem::SetCategoryPaused(int32_t index, bool paused) {
    if (index >= 0 && index < categories.Count()) categories.Get(index)->paused = paused;
}

void cSoundSystem::SetCategoriesPaused(uint32_t mask, bool paused) {
    for (int32_t i = 0; i < categories.Count() && i < 32; ++i)
        if (mask & (1u << i)) categories.Get(i)->paused = paused;
}

void cSoundSystem::MarkCategories(uint32_t mask) {
    for (int32_t i = 0; i < liveObjects.Count(); ++i) {
        cSoundObject* object = liveObjects.Get(i);
        if (mask & CategoryBit(object->category->index)) object->refresh = true;
    }
}

void cSoundSystem::DuckForeground(bool on) {
    const uint32_t mask = 0xFFFF & ~CategoryBit(FindCategory("Warnings")) &
                          ~CategoryBit(FindCategory("GUITestSpeech")) & ~CategoryBit(FindCategory("GUIMusic"));
    if (on) {
        if (duckRequests++ == 0) SetCategoriesDuck(mask, 0.5f);
    } else {
        if (duckRequests-- == 1) SetCategoriesDuck(mask, 1.0f);
    }
}

void cSoundSystem::SetListener(const cString& name) {
    const int32_t index = listeners.IndexOf(name);
    if (index == currentListener) return;
    currentListener = index;
    listeners.Select(name);
}

void cSoundSystem::AddListener(const cSoundListener& listener) {
    listeners.Add(listener);
    SetListener(listener.name);
}

int32_t cSoundSystem::GetSoundTypeForBand(int32_t type, int32_t band) const {
    if (type < 0 || type >= static_cast<int32_t>(soundTypes.size())) return 0;
    if (band < 0 || band > 4) return LookUpSoundTypeForBand(type, band);
    // Moving sounds cross bands often: the answers are kept per type. Types are only ever
    // appended (or all cleared), so a table of another length is out of date.
    if (bandTypes.size() != soundTypes.size()) {
        bandTypes.resize(soundTypes.size());
        for (size_t t = 0; t < soundTypes.size(); ++t)
            for (int32_t b = 0; b <= 4; ++b)
                bandTypes[t][static_cast<size_t>(b)] = LookUpSoundTypeForBand(static_cast<int32_t>(t), b);
    }
    return bandTypes[static_cast<size_t>(type)][static_cast<size_t>(band)];
}

int32_t cSoundSystem::LookUpSoundTypeForBand(int32_t type, int32_t band) const {
    std::string name = soundTypes[static_cast<size_t>(type)].name.CStr();
    const size_t underscore = name.rfind('_');
    if (underscore != std::string::npos) {
        const char* tail = name.c_str() + underscore + 1;
        for (const char* variant : {"dist1", "dist2", "dist3", "dist4"}) {
            if (strcasecmp(tail, variant) == 0) {
                name.resize(underscore);
                break;
            }
        }
    }
    if (band >= 1 && band <= 4) name += "_dist" + std::to_string(band);
    return FindSoundType(cString(name.c_str()));
}
