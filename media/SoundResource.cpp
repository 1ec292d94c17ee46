#include "media/SoundResource.h"

#include "core/DebugLog.h"
#include "files/File.h"
#include "files/FileSystem.h"
#include "media/SoundBank.h"
#include "media/SoundBankCache.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"

#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

cSoundBankCache* BankCache() {
    cSoundSystem* system = cSoundSystem::Instance();
    return system ? system->GetContainer() : nullptr;
}

} // namespace

cSoundResource::cSoundResource(const cString& requested) : name(requested) {
    cFileSystem* files = GetFileSystem();
    cSoundBankCache* cache = BankCache();
    const char* colon = std::strchr(requested.CStr(), ':');
    if (colon) {
        const int32_t at = static_cast<int32_t>(colon - requested.CStr());
        defPath = requested;
        cString bankFile = requested.Mid(0, at);
        if (files) files->FindFile(bankFile);
        eventPath = requested.Mid(at + 1, requested.Length());
        params.mode = 1;
        if (cache) bank = cache->GetOrLoad(bankFile, params, false, true);
        LoadEventGroup();
        return;
    }
    cString found = requested;
    if (files) files->FindFile(found);
    name = found;
    defPath = found.Length() >= 4 ? found.Mid(0, found.Length() - 4) : found;
    defPath.Append(".def");
    cString defFound = defPath;
    if (files && files->FindFile(defFound))
        ParseSoundDef(defFound.CStr(), params);
    else
        DebugPrintLine("ERROR: SOUND NOT FOUND:%s", found.CStr());
    if (cache) bank = cache->GetOrLoad(found, params, false, true);
    if (bank) {
        params.length = bank->length;
        params.duration = bank->duration;
    }
}

void cSoundResource::LoadEventGroup() {
    // Parts of the path: the project, the groups and the event; fewer than three name no group,
    // and such a definition plays nothing.
    if (!bank || !bank->HasEventProject()) return;
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = eventPath.CStr();; ++c) {
        if (*c == '/' || *c == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*c == 0) break;
        } else {
            part += *c;
        }
    }
    if (parts.size() < 3) return;
    const platform::sEventGroupInfo* group = bank->eventProject->FindGroup(parts[1]);
    for (size_t i = 2; group && i + 1 < parts.size(); ++i)
        group = group->FindGroup(parts[i]);
    if (!group) return;
    eventInfo = group->FindEvent(parts.back());
    if (!eventInfo) return;
    DebugPrintLine("+ SOUND <%s> mem %d ", defPath.CStr(), 0);
    for (size_t i = 0; i < eventInfo->parameters.size(); ++i) {
        const platform::sEventParameterInfo& info = eventInfo->parameters[i];
        params.eventParameters.push_back({static_cast<int32_t>(i), info.minimum, info.maximum, info.name.c_str()});
    }
}

cSoundResource::~cSoundResource() {
    if (cSoundContainer* container = cSoundContainer::Instance()) container->Remove(this);
    if (bank) bank->Release();
}

bool cSoundResource::HasSample() const {
    return bank && bank->HasSample();
}

void cSoundResource::WriteDef(const sSoundParameters& given) {
    const uint32_t length = params.length;
    const float duration = params.duration;
    params = given;
    params.length = length;
    params.duration = duration;
    if (HasSample()) {
        platform::cLayerSound* sample = bank->sample;
        sample->Set3DMinMaxDistance(params.minDistance, params.maxDistance);
        sample->SetVariations(params.frequencyRandomisation, params.volumeRandomisation, 0.0f);
        uint32_t mode = 0;
        sample->GetMode(&mode);
        mode &= ~(kRolloffMask | kSampleKindMask);
        mode |= params.linear ? FMOD_3D_LINEARROLLOFF : FMOD_3D_LOGROLLOFF;
        mode |= params.decompress ? FMOD_CREATESAMPLE : FMOD_CREATECOMPRESSEDSAMPLE;
        sample->SetMode(mode);
    }
    if (!std::strstr(defPath.CStr(), ".def")) return;
    cFileSystem* files = GetFileSystem();
    if (!files) return;
    cRefPtr<cFile> file;
    file.Attach(files->OpenFile(defPath, cFileArchive::kModeWrite));
    if (!file) return;
    const cString text = FormatSoundDef(params);
    file->Write(text.CStr(), static_cast<uint32_t>(text.Length()));
}
