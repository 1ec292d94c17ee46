#include "media/SoundBank.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "media/ResourceCache.h"
#include "media/SoundSystem.h"

#include <strings.h>

using namespace platform;

cSoundBank::cSoundBank(const cString& name, const sSoundParameters& params, cResourceCache* cache)
    : fileName(name), cache(cache) {
    const int32_t n = name.Length();
    const char* ending = n >= 4 ? name.CStr() + n - 4 : "";
    // Event projects (".fev") are not read yet: they give no bank.
    if (strcasecmp(ending, ".fsb") == 0) LoadSampleBank(params);
    if (strcasecmp(ending, ".fev") == 0) LoadEventProject();
}

cSoundBank::~cSoundBank() {
    if (sound) {
        cSoundSystem* system = cSoundSystem::Instance();
        cSoundLibrary* library = system ? system->Library() : nullptr;
        int32_t before = 0, after = 0;
        if (library) library->GetMemoryStats(&before, nullptr);
        sound->Release();
        if (library) library->GetMemoryStats(&after, nullptr);
        DebugPrintLine("-SOUND <%s> mem %d", fileName.CStr(), after - before);
    }
    if (cache) cache->Remove(this);
}

void cSoundBank::LoadSampleBank(const sSoundParameters& params) {
    cSoundSystem* system = cSoundSystem::Instance();
    cSoundLibrary* library = system ? system->Library() : nullptr;
    cFileSystem* files = GetFileSystem();
    if (!library || !files) return;
    uint32_t size = 0;
    uint8_t* data = files->ReadWholeFile(fileName, &size);
    if (!data) return;
    uint32_t mode =
        params.mode == 0   ? FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE | FMOD_SOFTWARE | FMOD_2D | FMOD_LOOP_NORMAL
        : params.mode == 1 ? FMOD_OPENMEMORY | FMOD_CREATECOMPRESSEDSAMPLE | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL
                           : FMOD_OPENMEMORY | FMOD_LOOP_NORMAL;
    if (params.linear) mode |= FMOD_3D_LINEARROLLOFF;
    int32_t before = 0, after = 0;
    library->GetMemoryStats(&before, nullptr);
    std::string error;
    const SoundResult result = library->CreateSound(data, size, mode, &sound, &error);
    if (result == FMOD_ERR_MEMORY) system->GetMemoryStats("Out of sounjd memory:");
    library->GetMemoryStats(&after, nullptr);
    DebugPrintLine("+SOUND <%s> mem %d", fileName.CStr(), after - before);
    files->FreeFileData(data);
    if (!sound) {
        if (!error.empty()) DebugPrintLine("Bad sound bank %s: %s", fileName.CStr(), error.c_str());
        return;
    }
    uint32_t raw = 0;
    sound->GetLength(&raw, FMOD_TIMEUNIT_RAWBYTES);
    memory = static_cast<int32_t>(raw);
    sound->GetSubSound(0, &sample);
    if (!sample) return;
    uint32_t sampleMode = 0;
    sample->GetMode(&sampleMode);
    sample->GetLength(&length, FMOD_TIMEUNIT_PCM);
    float defaultFrequency = 0.0f;
    sample->GetDefaults(&defaultFrequency);
    frequency = defaultFrequency * params.pitch;
    duration = frequency != 0.0f ? static_cast<float>(length) / frequency : 0.0f;
    if (sampleMode & FMOD_3D) sample->Set3DMinMaxDistance(params.minDistance, params.maxDistance);
    sample->SetVariations(params.frequencyRandomisation, params.volumeRandomisation, 0.0f);
    if (params.hasLoopPoints) {
        // Whole milliseconds: the fraction is cut off.
        auto ms = [](float v) { return v > 0.0f && v < 4.0e9f ? static_cast<uint32_t>(v) : 0u; };
        sample->SetLoopPoints(ms(params.loopStart), FMOD_TIMEUNIT_MS, ms(params.loopEnd), FMOD_TIMEUNIT_MS);
    }
    sampleMode &= ~kSampleKindMask;
    sample->SetMode(sampleMode | (params.decompress ? FMOD_CREATESAMPLE : FMOD_CREATECOMPRESSEDSAMPLE));
}

void cSoundBank::LoadEventProject() {
    cFileSystem* files = GetFileSystem();
    if (!files) return;
    uint32_t size = 0;
    uint8_t* data = files->ReadWholeFile(fileName, &size);
    if (!data) return;
    auto project = std::make_unique<sEventGroupInfo>();
    std::string error;
    if (ReadEventProjectFile(reinterpret_cast<const char*>(data), size, *project, error)) {
        eventProject = std::move(project);
        memory = static_cast<int32_t>(size);
        DebugPrintLine("+SOUND EVENT <%s> mem %d", fileName.CStr(), memory);
    } else {
        DebugPrintLine("Bad event project %s: %s", fileName.CStr(), error.c_str());
    }
    files->FreeFileData(data);
}
