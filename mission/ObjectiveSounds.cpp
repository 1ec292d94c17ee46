#include "mission/ObjectiveSounds.h"

#include "media/SoundContainer.h"
#include "media/SoundObject.h"
#include "media/SoundSystem.h"

namespace {

bool ValidIndex(int32_t index) {
    return index >= 0 && index < MObjectiveSounds::kCount;
}

} // namespace

void MObjectiveSounds::SetSound(int32_t index, const cString& name) {
    if (!ValidIndex(index)) return;
    const size_t i = static_cast<size_t>(index);
    names[i] = name;
    sounds[i] = {};
    if (name.Length() != 0)
        if (cSoundContainer* container = cSoundContainer::Instance()) sounds[i] = container->Find(name);
}

cString MObjectiveSounds::SoundName(int32_t index) const {
    return ValidIndex(index) ? names[static_cast<size_t>(index)] : cString();
}

int32_t MObjectiveSounds::Plays(int32_t index) const {
    return ValidIndex(index) ? plays[static_cast<size_t>(index)] : 0;
}

bool MObjectiveSounds::Play(int32_t index, float gameTime) {
    if (!ValidIndex(index)) return false;
    const size_t i = static_cast<size_t>(index);
    if (names[i].Length() == 0) return false;
    if (!(gameTime > last + 1.0f)) return false;
    if (!sounds[i])
        if (cSoundContainer* container = cSoundContainer::Instance()) sounds[i] = container->Find(names[i]);
    if (cSoundSystem* system = cSoundSystem::Instance(); system && sounds[i]) {
        // The sound plays to its end by itself: the handle goes at once.
        system->Play(sounds[i].Get(), system->FindCategory(cString("InGameGUI")), -1, false);
    }
    ++plays[i];
    last = gameTime;
    return true;
}
