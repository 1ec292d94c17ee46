#include "media/GuiSoundPlayer.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/String.h"
#include "files/FileSystem.h"
#include "media/InputDeviceManager.h"
#include "media/SoundContainer.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "media/SoundSystem.h"

namespace {

constexpr const char* kSoundFiles[cGuiSoundPlayer::kSounds] = {"sound/gui/onmause_select.fsb", "sound/gui/select.fsb",
                                                               "sound/gui/start.fsb", "sound/gui/back.fsb",
                                                               "sound/gui/error.fsb"};

} // namespace

cGuiSoundPlayer::cGuiSoundPlayer() = default;

cGuiSoundPlayer::~cGuiSoundPlayer() = default;

const char* cGuiSoundPlayer::SoundFile(int32_t index) {
    return index >= 0 && index < kSounds ? kSoundFiles[index] : nullptr;
}

void cGuiSoundPlayer::Init() {
    const cSoundSystem* system = cSoundSystem::Instance();
    category = system ? system->FindCategory(cString(kCategory)) : -1;
    cSoundContainer* container = cSoundContainer::Instance();
    cFileSystem* files = GetFileSystem();
    for (int32_t index = 0; index < kSounds; ++index) {
        // The container stands its error sound in for a missing file; a missing interface sound
        // plays nothing instead, so that a plain focus move never sounds like a refusal.
        sound[static_cast<size_t>(index)] = cRefPtr<cSoundResource>();
        if (!container) continue;
        cString found(kSoundFiles[index]);
        if (files && !files->FindFile(found)) {
            DebugPrintLine("ERROR: SOUND NOT FOUND:%s", kSoundFiles[index]);
            continue;
        }
        sound[static_cast<size_t>(index)] = container->Find(cString(kSoundFiles[index]));
    }
}

void cGuiSoundPlayer::OnElementEvent(bool changed, bool pressed) {
    if (pressed)
        request[kStart] = true;
    else if (changed)
        request[kSelect] = true;
}

void cGuiSoundPlayer::PlaySound(int32_t index) {
    if (index < 0 || index >= kSounds) return;
    cSoundResource* resource = sound[static_cast<size_t>(index)].Get();
    cSoundSystem* system = cSoundSystem::Instance();
    if (!resource || !system) return;
    // The handle goes at once: the sound system keeps the sound until it has played.
    system->Play(resource, category, system->FindSoundType(cString(kSoundType)), false);
}

void cGuiSoundPlayer::Update() {
    int32_t index = kRequests - 1;
    while (index >= 0 && !request[static_cast<size_t>(index)])
        --index;
    if (index >= 0) {
        // A choice made by pointing, with no button held, plays the pointer's sound.
        const cInputDeviceManager* devices = cInputDeviceManager::Instance();
        if (index == kSelect && !(devices && devices->AnyAssignedButtonDown())) index = kPointerSelect;
        PlaySound(index);
    }
    request.fill(false);
}

cGuiSoundPlayer* GetGuiSoundPlayer() {
    return cGuiSoundPlayer::GetOrCreate();
}

void DestroyGuiSoundPlayer() {
    if (!cGuiSoundPlayer::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the player off the registry.
    delete cGuiSoundPlayer::Instance();
}
