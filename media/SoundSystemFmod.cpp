#include "media/SoundSystemFmod.h"

#include "core/Clock.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "files/File.h"
#include "files/FileSystem.h"
#include "media/SoundBankCache.h"
#include "media/SoundContainer.h"

using namespace platform;

namespace {

// The file access of streams: names resolve across the mounted devices and open through the file
// system; the handle is the open file.
SoundResult OpenCallback(const char* name, uint32_t* fileSize, void** handle) {
    cFileSystem* files = GetFileSystem();
    if (!files) return FMOD_ERR_FILE_NOTFOUND;
    cString found(name);
    files->FindFile(found);
    cFile* file = files->OpenFile(found, cFileArchive::kModeRead);
    if (!file) return FMOD_ERR_FILE_NOTFOUND;
    const int64_t size = file->GetSize64();
    *fileSize = size > 0 && size < 0xFFFFFFFFll ? static_cast<uint32_t>(size) : 0u;
    *handle = file;
    return FMOD_OK;
}

SoundResult CloseCallback(void* handle) {
    static_cast<cFile*>(handle)->Release();
    return FMOD_OK;
}

SoundResult ReadCallback(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead) {
    uint32_t count = 0;
    static_cast<cFile*>(handle)->Read(buffer, size, &count);
    if (bytesRead) *bytesRead = count;
    return count < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

SoundResult SeekCallback(void* handle, uint32_t position) {
    static_cast<cFile*>(handle)->Seek(position, 0);
    return FMOD_OK;
}

} // namespace

cSoundSystemFmod::cSoundSystemFmod(bool noSound) {
    soundEnabled = !noSound;
    if (!cSoundContainer::Instance()) new cSoundContainer();
    {
        cSingletonRegistry* registry = GetSingletonRegistry();
        cLockGuard guard(registry->Lock());
        registry->MoveAfter(this, cSoundContainer::Instance());
    }
    if (cClock* clock = cClock::Instance()) lastUpdateTime = clock->GetCurrent();
    library = std::make_unique<cSoundLibrary>();
    if (soundEnabled) {
        int32_t drivers = 0;
        library->GetNumDrivers(&drivers);
        int32_t mode = FMOD_SPEAKERMODE_MONO;
        // From the last driver down, so that driver 0's mode wins.
        for (int32_t driver = drivers - 1; driver >= 0; --driver)
            library->GetDriverCaps(driver, &mode);
        if (drivers == 0) mode = FMOD_SPEAKERMODE_STEREO; // the loopback renders stereo
        library->SetSpeakerMode(mode);
    } else {
        library->SetOutput(FMOD_OUTPUTTYPE_NOSOUND);
    }
    const SoundResult result = library->Init(512, FMOD_INIT_SOFTWARE_HRTF);
    if (result == FMOD_ERR_MEMORY) GetMemoryStats("Out of sounjd memory:");
    library->SetFileSystem({OpenCallback, CloseCallback, ReadCallback, SeekCallback});
    library->Set3DSettings(0.3f, 1.0f, 1.0f);
    int32_t mode = 0;
    library->GetSpeakerMode(&mode);
    switch (mode) {
    case 1:
        speakerLayout = 1;
        break;
    case 2:
        speakerLayout = 2;
        break;
    case 3:
        speakerLayout = 3;
        break;
    case 4:
        speakerLayout = 4;
        break;
    case 5:
    case 7:
        speakerLayout = 5;
        break;
    case 6:
        speakerLayout = 6;
        break;
    default:
        speakerLayout = 2;
        break;
    }
    bankCache = std::make_unique<cSoundBankCache>();
    Setup();
}

cSoundSystemFmod::~cSoundSystemFmod() {
    ShutDown();
    library.reset();
}
