#pragma once
// The named listeners in file order, the current one, and the listener's transform and velocity
// as the sound system's update last gave them. Names compare without case; lookups find the first.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "media/SoundListener.h"

class cSoundListeners : public cRefCounted {
public:
    // The index of the first listener with that name, 0 when none.
    int32_t IndexOf(const cString& name) const;
    // Makes the first listener of that name current; without one, none is current and the index
    // stays.
    void Select(const cString& name);
    // Appends a copy of the listener.
    void Add(const cSoundListener& listener);
    cSoundListener* Find(const cString& name) const;
    int32_t Count() const { return listeners.Count(); }
    // The listener's height: the transform's translation y.
    float Height() const { return transform.m[3][1]; }
    cVector3 Position() const { return {transform.m[3][0], transform.m[3][1], transform.m[3][2]}; }

    cRefArray<cSoundListener> listeners;
    cVector3 velocity;
    cMatrix4 transform;
    cSoundListener* current = nullptr;
    int32_t currentIndex = 0;
};
