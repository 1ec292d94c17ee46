#include "media/SoundBankCache.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"

cSoundBankCache::cSoundBankCache() {
    errorBank.Attach(GetOrLoad(kErrorSoundName, sSoundParameters{}, false, true));
}

cSoundBankCache::~cSoundBankCache() {
    errorBank.Reset();
    Clear();
}

cString cSoundBankCache::ResolveName(const cString& name, const sSoundParameters&) {
    cString found = name;
    cFileSystem* files = GetFileSystem();
    if (files && files->FindFile(found)) return found;
    return kErrorSoundName;
}

cSoundBank* cSoundBankCache::CreateBank(const cString& name, const sSoundParameters& params) {
    cFileSystem* files = GetFileSystem();
    if (!files || !files->FileExists(name)) {
        DebugPrintLine("Missing sound:%s", name.CStr());
        return nullptr;
    }
    auto* bank = new cSoundBank(name, params, this);
    if (bank->HasSample() || bank->HasEventProject()) return bank;
    bank->Release();
    return nullptr;
}
