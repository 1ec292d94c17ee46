#pragma once
// The bank cache of the sound system: names resolve through the file system, and a file that
// cannot be found gives "sound/gui/error.fsb", which the cache loads at once and keeps.
#include "core/RefCounted.h"
#include "media/ResourceCache.h"
#include "media/SoundBank.h"

class cSoundBankCache : public cResourceCache {
public:
    cSoundBankCache();
    ~cSoundBankCache() override;

    cString ResolveName(const cString& name, const sSoundParameters& params) override;
    cSoundBank* CreateResource(const cString& name, const sSoundParameters& params) override {
        return CreateBank(name, params);
    }
    cSoundBank* CreateBank(const cString& name, const sSoundParameters& params);

    cSoundBank* ErrorBank() const { return errorBank.Get(); }

private:
    cRefPtr<cSoundBank> errorBank;
};

inline constexpr const char* kErrorSoundName = "sound/gui/error.fsb";
