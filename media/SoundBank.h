#pragma once
// One loaded sound file, shared by every definition that names it: a sample bank (".fsb") whose
// sub-sound 0 is the sample the definitions play, or an event project (".fev") whose events the
// definitions name. The bank's destructor takes its entry out of the cache.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundParameters.h"
#include "platform/sound/EventProjectFile.h"
#include "platform/sound/SoundLibrary.h"

#include <cstdint>
#include <memory>

class cResourceCache;

class cSoundBank : public cRefCounted {
public:
    // Loads name; the definition's parameters set the sample's frequency, distances, variations,
    // loop points and sample kind.
    cSoundBank(const cString& name, const sSoundParameters& params, cResourceCache* cache);
    ~cSoundBank() override;

    virtual void Touch() {}
    virtual int32_t GetMemorySize() const { return memory; }

    bool HasSample() const { return sample != nullptr; }
    bool HasEventProject() const { return eventProject != nullptr; }
    // The cache, and with it the sound library, is going away: the bank no longer reports to it
    // and leaves its sound to the library.
    void DetachCache() {
        cache = nullptr;
        sound = sample = nullptr;
    }

    std::unique_ptr<platform::sEventGroupInfo> eventProject;
    platform::cLayerSound* sound = nullptr;
    platform::cLayerSound* sample = nullptr;
    cString fileName;
    uint32_t length = 0;
    float frequency = 0.0f;
    float duration = 0.0f;
    int32_t memory = 0;

private:
    void LoadSampleBank(const sSoundParameters& params);
    void LoadEventProject();

    cResourceCache* cache = nullptr;
};
