#include "media/SoundListeners.h"

int32_t cSoundListeners::IndexOf(const cString& name) const {
    for (int32_t i = 0; i < listeners.Count(); ++i)
        if (listeners.Get(i)->name.EqualsNoCaseStr(name)) return i;
    return 0;
}

void cSoundListeners::Select(const cString& name) {
    for (int32_t i = 0; i < listeners.Count(); ++i) {
        if (listeners.Get(i)->name.EqualsNoCaseStr(name)) {
            current = listeners.Get(i);
            currentIndex = i;
            return;
        }
    }
    current = nullptr;
}

void cSoundListeners::Add(const cSoundListener& listener) {
    auto* copy = new cSoundListener(listener.name);
    listeners.Add(copy);
    copy->Release();
}

cSoundListener* cSoundListeners::Find(const cString& name) const {
    for (int32_t i = 0; i < listeners.Count(); ++i)
        if (listeners.Get(i)->name.EqualsNoCaseStr(name)) return listeners.Get(i);
    return nullptr;
}
