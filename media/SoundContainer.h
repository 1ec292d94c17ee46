#pragma once
// The sound library: definitions by name, made on their first request. Keys order without case;
// a request matches a key of the same text (without case) or, when one is longer, a key whose end
// is the shorter text (with case) after a "/" or "\", so a path's last folders and file find the
// definition made for the full path. The map does not own its definitions: each removes itself
// when its last handle goes.
#include "core/RegisteredSingleton.h"
#include "core/StringNoCaseMap.h"
#include "media/SoundResource.h"

class cSoundContainer : public cRegisteredSingleton<cSoundContainer> {
public:
    cSoundContainer() = default;
    ~cSoundContainer() override;

    // A counted handle to the definition (never empty).
    cRefPtr<cSoundResource> Find(const cString& name);
    virtual cSoundResource* CreateResource(const cString& name) { return new cSoundResource(name); }
    void Remove(cSoundResource* definition);
    void Clear() { map.clear(); }
    size_t Count() const { return map.size(); }

private:
    cStringNoCaseMap<cSoundResource*> map;
};
