#include "platform/sound/SoundLibrary.h"

#include "platform/sound/LayerEvent.h"
#include "platform/sound/SoundBankFile.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

namespace {

constexpr uint32_t kSlotBits = kChannelSlotBits;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

bool WantsLoopback() {
    const char* choice = std::getenv("VARDECK_SOUND");
    if (choice && std::strcmp(choice, "null") == 0) return true;
    if (choice && std::strcmp(choice, "device") == 0) return false;
    const char* headless = std::getenv("VARDECK_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0;
}

SoundResult DiskOpen(const char* name, uint32_t* size, void** handle) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return FMOD_ERR_FILE_NOTFOUND;
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    *size = length > 0 ? static_cast<uint32_t>(length) : 0u;
    *handle = file;
    return FMOD_OK;
}

SoundResult DiskClose(void* handle) {
    std::fclose(static_cast<std::FILE*>(handle));
    return FMOD_OK;
}

SoundResult DiskRead(void* handle, void* buffer, uint32_t size, uint32_t* bytesRead) {
    const size_t got = std::fread(buffer, 1, size, static_cast<std::FILE*>(handle));
    if (bytesRead) *bytesRead = static_cast<uint32_t>(got);
    return got < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

SoundResult DiskSeek(void* handle, uint32_t position) {
    std::fseek(static_cast<std::FILE*>(handle), static_cast<long>(position), SEEK_SET);
    return FMOD_OK;
}

float Finite(float value, float fallback) {
    return LayerFinite(value, fallback);
}

// A compressor's parameters: threshold (dB), attack and release (ms) and make-up gain (dB), held to
// their ranges, as gains and seconds.
struct sCompressorSettings {
    explicit sCompressorSettings(const float* p)
        : threshold(std::pow(10.0, std::clamp(Finite(p[0], 0.0f), -60.0f, 0.0f) / 20.0)),
          attack(std::clamp(Finite(p[1], 50.0f), 0.1f, 1000.0f) / 1000.0),
          release(std::clamp(Finite(p[2], 50.0f), 0.1f, 5000.0f) / 1000.0),
          makeUp(std::pow(10.0, std::clamp(Finite(p[3], 0.0f), 0.0f, 30.0f) / 20.0)) {}
    double threshold;
    double attack;
    double release;
    double makeUp;
};

// A game-frame vector in OpenAL's right-handed frame, non-finite parts as 0.
sSoundVector OpenAlVector(const sSoundVector& v) {
    return {Finite(v.x, 0), Finite(v.y, 0), -Finite(v.z, 0)};
}

bool SameVector(const sSoundVector& a, const sSoundVector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

using SetThreadContext = ALCboolean(ALC_APIENTRY*)(ALCcontext*);

SetThreadContext ThreadContextCall() {
    static const auto setThread =
        alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")
            ? reinterpret_cast<SetThreadContext>(alcGetProcAddress(nullptr, "alcSetThreadContext"))
            : nullptr;
    return setThread;
}

// Makes context current for the process and, where OpenAL offers thread contexts, for this
// thread too: every call then finds its context without taking the library's global lock, which
// halves the locking of the source updates.
bool MakeCurrent(ALCcontext* context) {
    const bool made = alcMakeContextCurrent(context) == ALC_TRUE;
    if (const SetThreadContext setThread = ThreadContextCall()) setThread(context);
    return made;
}

// How often the device's thread pushes the queued changes: about one mixing period of OpenAL.
constexpr auto kPushPeriod = std::chrono::milliseconds(10);

struct sListenerState {
    sSoundVector position;
    sSoundVector velocity;
    float orientation[6] = {};

    bool operator==(const sListenerState& other) const {
        return SameVector(position, other.position) && SameVector(velocity, other.velocity) &&
               std::equal(std::begin(orientation), std::end(orientation), std::begin(other.orientation));
    }
};

} // namespace

struct cSoundLibrary::sDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;
    bool hasLoopPoints = false;
    bool hasSourceDistanceModel = false;
    bool hasDisconnect = false;
    // The effects extension; sends is 0 without it.
    int32_t sends = 0;
    ALuint filter = 0;
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;

    void LoadEfx() {
        if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return;
        genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        effectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
        genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
        deleteSlots =
            reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
        sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
        if (!genFilters || !deleteFilters || !filteri || !filterf || !genEffects || !deleteEffects || !effecti ||
            !effectf || !genSlots || !deleteSlots || !sloti)
            return;
        // One filter object serves every source: a source copies the filter's values when given it.
        alGetError();
        genFilters(1, &filter);
        if (alGetError() != AL_NO_ERROR) return;
        filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        ALCint count = 0;
        alcGetIntegerv(device, ALC_MAX_AUXILIARY_SENDS, 1, &count);
        sends = std::max(1, std::min(count, 4));
    }

    ~sDevice() {
        if (filter && context) {
            MakeCurrent(context);
            deleteFilters(1, &filter);
        }
        if (context) {
            MakeCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

// The changed values of one source, in OpenAL's frame.
struct cSoundLibrary::sPush {
    enum : uint8_t { kGain = 1, kPitch = 2, kPosition = 4, kVelocity = 8, kDirection = 16 };
    uint32_t source = 0;
    uint8_t what = 0;
    float gain = 1.0f;
    float pitch = 1.0f;
    sSoundVector position;
    sSoundVector velocity;
    sSoundVector direction;

    void Merge(const sPush& later) {
        if (later.what & kGain) gain = later.gain;
        if (later.what & kPitch) pitch = later.pitch;
        if (later.what & kPosition) position = later.position;
        if (later.what & kVelocity) velocity = later.velocity;
        if (later.what & kDirection) direction = later.direction;
        what |= later.what;
    }

    void Send() const {
        if (what & kGain) alSourcef(source, AL_GAIN, gain);
        if (what & kPitch) alSourcef(source, AL_PITCH, pitch);
        if (what & kPosition) alSourcefv(source, AL_POSITION, &position.x);
        if (what & kVelocity) alSourcefv(source, AL_VELOCITY, &velocity.x);
        if (what & kDirection) alSourcefv(source, AL_DIRECTION, &direction.x);
    }
};

// The queue between the frame and OpenAL. The game's thread fills pending (one record per
// channel, merged while it waits); on the device, Update hands it to shared, which the thread
// takes at its fixed rate. Whoever pushes holds pushLock for the whole push, so a push that has
// begun is finished before the game's thread acts on a source at once (Flush waits for it).
struct cSoundLibrary::sPusher {
    std::vector<sPush> pending;
    uint32_t epoch = 1;
    sListenerState listener;
    bool listenerKnown = false;
    bool listenerPending = false;

    std::mutex queueLock;
    std::vector<sPush> shared;
    sListenerState sharedListener;
    bool sharedListenerPending = false;

    std::mutex pushLock;
    std::vector<sPush> taking;

    std::mutex wakeLock;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
    ALCcontext* context = nullptr;
    LPALDEFERUPDATESSOFT deferUpdates = nullptr;
    LPALPROCESSUPDATESSOFT processUpdates = nullptr;

    // Takes shared (under pushLock) and pushes it with the listener, pending too when given.
    void PushShared(std::vector<sPush>* alsoPending, const sListenerState* newerListener) {
        std::lock_guard<std::mutex> pushing(pushLock);
        bool listenerToSend = false;
        sListenerState listenerState;
        {
            std::lock_guard<std::mutex> queued(queueLock);
            taking.swap(shared);
            if (sharedListenerPending) {
                listenerState = sharedListener;
                listenerToSend = true;
                sharedListenerPending = false;
            }
        }
        if (alsoPending) taking.insert(taking.end(), alsoPending->begin(), alsoPending->end());
        if (newerListener) {
            listenerState = *newerListener;
            listenerToSend = true;
        }
        if (taking.empty() && !listenerToSend) return;
        // The whole batch reaches the mixer together.
        const bool batch = deferUpdates && processUpdates;
        if (batch) deferUpdates();
        for (const sPush& push : taking)
            push.Send();
        if (listenerToSend) {
            alListenerfv(AL_POSITION, &listenerState.position.x);
            alListenerfv(AL_VELOCITY, &listenerState.velocity.x);
            alListenerfv(AL_ORIENTATION, listenerState.orientation);
        }
        if (batch) processUpdates();
        taking.clear();
    }

    void Run() {
        if (const SetThreadContext setThread = ThreadContextCall()) setThread(context);
        std::unique_lock<std::mutex> waiting(wakeLock);
        while (!wake.wait_for(waiting, kPushPeriod, [this] { return stop; })) {
            waiting.unlock();
            PushShared(nullptr, nullptr);
            waiting.lock();
        }
        waiting.unlock();
        if (const SetThreadContext setThread = ThreadContextCall()) setThread(nullptr);
    }
};

// ---- cLayerSound ----

cLayerSound::~cLayerSound() {
    if (buffer) alDeleteBuffers(1, &buffer);
}

SoundResult cLayerSound::GetNumSubSounds(int32_t* count) const {
    if (count) *count = static_cast<int32_t>(subSounds.size());
    return FMOD_OK;
}

SoundResult cLayerSound::GetSubSound(int32_t index, cLayerSound** out) const {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    if (index < 0 || index >= static_cast<int32_t>(subSounds.size())) return kSoundErrBadArgument;
    *out = subSounds[static_cast<size_t>(index)].get();
    return FMOD_OK;
}

SoundResult cLayerSound::GetLength(uint32_t* length, uint32_t unit) const {
    if (!length) return kSoundErrBadArgument;
    switch (unit) {
    case FMOD_TIMEUNIT_PCM:
        *length = frames;
        break;
    case FMOD_TIMEUNIT_MS:
        *length = rate ? static_cast<uint32_t>(uint64_t{frames} * 1000 / rate) : 0;
        break;
    case FMOD_TIMEUNIT_PCMBYTES:
    case FMOD_TIMEUNIT_RAWBYTES:
        *length = rawBytes;
        break;
    default:
        return kSoundErrBadArgument;
    }
    return FMOD_OK;
}

SoundResult cLayerSound::GetDefaults(float* frequency) const {
    if (frequency) *frequency = static_cast<float>(rate);
    return FMOD_OK;
}

SoundResult cLayerSound::GetMode(uint32_t* out) const {
    if (out) *out = mode;
    return FMOD_OK;
}

SoundResult cLayerSound::SetMode(uint32_t value) {
    mode = value;
    return FMOD_OK;
}

SoundResult cLayerSound::Set3DMinMaxDistance(float minimum, float maximum) {
    minDistance = minimum;
    maxDistance = maximum;
    return FMOD_OK;
}

SoundResult cLayerSound::Get3DMinMaxDistance(float* minimum, float* maximum) const {
    if (minimum) *minimum = minDistance;
    if (maximum) *maximum = maxDistance;
    return FMOD_OK;
}

SoundResult cLayerSound::SetVariations(float frequency, float volume, float) {
    frequencyVariation = frequency;
    volumeVariation = volume;
    return FMOD_OK;
}

SoundResult cLayerSound::SetLoopPoints(uint32_t start, uint32_t startUnit, uint32_t end, uint32_t endUnit) {
    auto toFrames = [this](uint32_t value, uint32_t unit) -> uint32_t {
        if (unit == FMOD_TIMEUNIT_MS) return static_cast<uint32_t>(uint64_t{value} * rate / 1000);
        return value;
    };
    uint32_t first = std::min(toFrames(start, startUnit), frames);
    uint32_t last = std::min(toFrames(end, endUnit), frames);
    if (first >= last) return kSoundErrBadArgument;
    loopStart = first;
    loopEnd = last;
    if (buffer && library && library->device && library->device->hasLoopPoints) {
        const ALint points[2] = {static_cast<ALint>(first), static_cast<ALint>(last)};
        alGetError();
        alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
        // OpenAL refuses new loop points on a buffer that a source holds; the points stay
        // recorded and reach the buffer the next time it is free.
        alGetError();
    }
    return FMOD_OK;
}

SoundResult cLayerSound::GetLoopPoints(uint32_t* start, uint32_t* end) const {
    if (start) *start = loopStart;
    if (end) *end = loopEnd;
    return FMOD_OK;
}

SoundResult cLayerSound::Release() {
    if (!library) return FMOD_ERR_INVALID_HANDLE;
    library->ReleaseSound(parent ? parent : this);
    return FMOD_OK;
}

// ---- cLayerDsp ----

SoundResult cLayerDsp::SetParameter(int32_t index, float value) {
    if (index < 0 || index >= 16) return kSoundErrBadArgument;
    parameters[index] = value;
    ++version;
    library->DspsChanged();
    return FMOD_OK;
}

SoundResult cLayerDsp::GetParameter(int32_t index, float* value) const {
    if (index < 0 || index >= 16 || !value) return kSoundErrBadArgument;
    *value = parameters[index];
    return FMOD_OK;
}

SoundResult cLayerDsp::Remove() {
    library->RemoveDsp(this);
    return FMOD_OK;
}

SoundResult cLayerDsp::Release() {
    library->ReleaseDsp(this);
    return FMOD_OK;
}

// ---- cLayerChannelGroup ----

SoundResult cLayerChannelGroup::SetVolume(float value) {
    volume = Finite(value, 1.0f);
    library->MarkAllChannels();
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::GetVolume(float* out) const {
    if (out) *out = volume;
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::SetPitch(float value) {
    pitch = Finite(value, 1.0f);
    library->MarkAllChannels();
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::AddDSP(cLayerDsp* dsp) {
    if (!dsp) return kSoundErrBadArgument;
    library->RemoveDsp(dsp);
    dsps.push_back(dsp);
    library->DspsChanged();
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::AddGroup(cLayerChannelGroup* group) {
    if (!group || group == this) return kSoundErrBadArgument;
    for (const cLayerChannelGroup* up = this; up; up = up->parent)
        if (up == group) return kSoundErrBadArgument;
    if (group->parent) {
        auto& siblings = group->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    group->parent = this;
    children.push_back(group);
    library->MarkAllChannels();
    library->DspsChanged();
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::GetNumGroups(int32_t* count) const {
    if (count) *count = static_cast<int32_t>(children.size());
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::GetGroup(int32_t index, cLayerChannelGroup** out) const {
    if (!out || index < 0 || index >= static_cast<int32_t>(children.size())) return kSoundErrBadArgument;
    *out = children[static_cast<size_t>(index)];
    return FMOD_OK;
}

bool cLayerChannelGroup::Holds(const sLayerChannel& channel) const {
    // A channel starts in the master group and is moved from there, so every used one has a group.
    return channel.used && channel.group == this;
}

SoundResult cLayerChannelGroup::GetNumChannels(int32_t* count) const {
    int32_t n = 0;
    for (size_t slot = 0; slot < library->channelsEnd; ++slot)
        if (Holds(library->channels[slot])) ++n;
    if (count) *count = n;
    return FMOD_OK;
}

SoundResult cLayerChannelGroup::GetChannel(int32_t index, ChannelId* out) const {
    if (!out || index < 0) return kSoundErrBadArgument;
    for (size_t slot = 0; slot < library->channelsEnd; ++slot) {
        const sLayerChannel& channel = library->channels[slot];
        if (!Holds(channel) || index-- > 0) continue;
        *out = (channel.generation << kChannelSlotBits) | static_cast<ChannelId>(slot + 1);
        return FMOD_OK;
    }
    return kSoundErrBadArgument;
}

float cLayerChannelGroup::EffectiveVolume() const {
    float v = 1.0f;
    for (const cLayerChannelGroup* g = this; g; g = g->parent)
        v *= g->volume;
    return v;
}

float cLayerChannelGroup::EffectivePitch() const {
    float p = 1.0f;
    for (const cLayerChannelGroup* g = this; g; g = g->parent)
        p *= g->pitch;
    return p;
}

SoundResult cLayerChannelGroup::Release() {
    if (library->master == this) return kSoundErrBadArgument;
    library->ReleaseGroup(this);
    return FMOD_OK;
}

// ---- cSoundLibrary ----

cSoundLibrary::cSoundLibrary() {
    fileCallbacks = {DiskOpen, DiskClose, DiskRead, DiskSeek};
}

cSoundLibrary::~cSoundLibrary() {
    StopPusher();
    if (device && device->context) MakeCurrent(device->context);
    events.clear();
    for (auto& dsp : dsps)
        DropDspSlot(dsp.get());
    for (sChannel& channel : channels) {
        if (channel.used) FreeChannel(channel);
        if (channel.source) alDeleteSources(1, &channel.source);
    }
    events.clear();
    streams.clear();
    sounds.clear();
    device.reset();
}

SoundResult cSoundLibrary::SetOutput(int32_t type) {
    if (device) return kSoundErrBadArgument;
    outputType = type;
    return FMOD_OK;
}

SoundResult cSoundLibrary::GetNumDrivers(int32_t* count) {
    if (!count) return kSoundErrBadArgument;
    *count = 0;
    if (WantsLoopback() || !alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) return FMOD_OK;
    for (const ALCchar* name = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER); name && *name;
         name += std::strlen(name) + 1)
        ++*count;
    return FMOD_OK;
}

SoundResult cSoundLibrary::GetDriverCaps(int32_t driver, int32_t* mode) {
    int32_t count = 0;
    GetNumDrivers(&count);
    if (driver < 0 || driver >= count) return kSoundErrBadArgument;
    // OpenAL mixes to whatever the device has; the layer reports the stereo layout it renders.
    if (mode) *mode = FMOD_SPEAKERMODE_STEREO;
    return FMOD_OK;
}

SoundResult cSoundLibrary::SetSpeakerMode(int32_t mode) {
    if (mode < FMOD_SPEAKERMODE_MONO || mode > FMOD_SPEAKERMODE_SRS5_1_MATRIX) return kSoundErrBadArgument;
    speakerMode = mode;
    return FMOD_OK;
}

SoundResult cSoundLibrary::GetSpeakerMode(int32_t* mode) const {
    if (mode) *mode = speakerMode;
    return FMOD_OK;
}

SoundResult cSoundLibrary::Init(int32_t maxChannels, uint32_t flags) {
    if (device) return kSoundErrBadArgument;
    if (maxChannels < 1 || maxChannels > static_cast<int32_t>(kSlotMask)) return kSoundErrBadArgument;
    initFlags = flags;
    device = std::make_unique<sDevice>();
    loopback = IsNoSound() || WantsLoopback();
    if (!loopback) {
        device->device = alcOpenDevice(nullptr);
        if (device->device) {
            const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 4, 0};
            device->context = alcCreateContext(device->device, attributes);
            ALCint rate = 0;
            alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &rate);
            if (rate > 0) outputRate = rate;
        } else {
            // No device: run on the loopback, as headless runs do.
            loopback = true;
        }
    }
    if (loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return FMOD_ERR_MEMORY;
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !device->render) return FMOD_ERR_MEMORY;
        device->device = open(nullptr);
        if (!device->device) return FMOD_ERR_MEMORY;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     outputRate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_MAX_AUXILIARY_SENDS,
                                     4,
                                     0};
        device->context = alcCreateContext(device->device, attributes);
    }
    if (!device->context || !MakeCurrent(device->context)) return FMOD_ERR_MEMORY;
    device->hasLoopPoints = alIsExtensionPresent("AL_SOFT_loop_points");
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        device->deferUpdates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        device->processUpdates = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    device->hasSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    device->hasDisconnect = alcIsExtensionPresent(device->device, "ALC_EXT_disconnect");
    device->LoadEfx();
    StartPusher();
    if (device->sends == 0) std::fprintf(stderr, "cSoundLibrary: no OpenAL effects extension, DSP units stay inert\n");
    if (device->hasSourceDistanceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    channels.resize(static_cast<size_t>(maxChannels));
    auto group = std::make_unique<cLayerChannelGroup>();
    group->library = this;
    group->name = "master";
    master = group.get();
    groups.push_back(std::move(group));
    UpdateRearFilter();
    return FMOD_OK;
}

SoundResult cSoundLibrary::GetAdvancedSettings(sSoundAdvancedSettings* settings) const {
    if (!settings) return kSoundErrBadArgument;
    *settings = advanced;
    return FMOD_OK;
}

SoundResult cSoundLibrary::SetAdvancedSettings(const sSoundAdvancedSettings& settings) {
    auto angle = [](float value) { return std::isfinite(value) && value >= 0.0f && value <= 360.0f; };
    if (!angle(settings.hrtfMinAngle) || !angle(settings.hrtfMaxAngle) ||
        settings.hrtfMinAngle > settings.hrtfMaxAngle || !std::isfinite(settings.hrtfFrequency) ||
        settings.hrtfFrequency <= 0.0f)
        return kSoundErrBadArgument;
    advanced = settings;
    UpdateRearFilter();
    return FMOD_OK;
}

SoundResult cSoundLibrary::Set3DSettings(float dopplerScale, float, float rolloff) {
    if (!device) return FMOD_ERR_INVALID_HANDLE;
    alDopplerFactor(std::max(0.0f, Finite(dopplerScale, 1.0f)));
    rolloffScale = std::max(0.0f, Finite(rolloff, 1.0f));
    for (sChannel& channel : channels)
        channel.dirty3D = true;
    return FMOD_OK;
}

SoundResult cSoundLibrary::Set3DListenerAttributes(const sSoundVector& position, const sSoundVector& velocity,
                                                   const sSoundVector& forward, const sSoundVector& up) {
    if (!device || !pusher) return FMOD_ERR_INVALID_HANDLE;
    sListenerState state;
    state.position = OpenAlVector(position);
    state.velocity = OpenAlVector(velocity);
    const float orientation[6] = {Finite(forward.x, 0), Finite(forward.y, 0), -Finite(forward.z, 1),
                                  Finite(up.x, 0),      Finite(up.y, 1),      -Finite(up.z, 0)};
    std::copy(std::begin(orientation), std::end(orientation), std::begin(state.orientation));
    if (pusher->listenerKnown && state == pusher->listener) return FMOD_OK;
    // The cones of the rear lowpass point the listener's back; a turn sends every spatial source
    // its new direction (QueueChanges).
    const sSoundVector back{-orientation[0], -orientation[1], -orientation[2]};
    if (!SameVector(back, rearDirection)) {
        rearDirection = back;
        rearTurned = rearFilter;
    }
    pusher->listener = state;
    pusher->listenerKnown = true;
    pusher->listenerPending = true;
    return FMOD_OK;
}

void cSoundLibrary::StartPusher() {
    pusher = std::make_unique<sPusher>();
    pusher->context = device->context;
    pusher->deferUpdates = device->deferUpdates;
    pusher->processUpdates = device->processUpdates;
    // The loopback pushes when it renders, on the game's thread.
    if (!loopback) pusher->thread = std::thread(&sPusher::Run, pusher.get());
}

void cSoundLibrary::StopPusher() {
    if (!pusher || !pusher->thread.joinable()) return;
    {
        std::lock_guard<std::mutex> waiting(pusher->wakeLock);
        pusher->stop = true;
    }
    pusher->wake.notify_all();
    pusher->thread.join();
}

inline void cSoundLibrary::Queue(sChannel& channel, const sPush& push) {
    sPusher& p = *pusher;
    if (channel.pendingEpoch == p.epoch && channel.pendingIndex < p.pending.size() &&
        p.pending[channel.pendingIndex].source == push.source) {
        p.pending[channel.pendingIndex].Merge(push);
        return;
    }
    channel.pendingEpoch = p.epoch;
    channel.pendingIndex = static_cast<uint32_t>(p.pending.size());
    p.pending.push_back(push);
}

void cSoundLibrary::HandOff() {
    // An output that failed to open has no pusher.
    if (!pusher) return;
    sPusher& p = *pusher;
    if (!p.thread.joinable() || (p.pending.empty() && !p.listenerPending)) return;
    {
        std::lock_guard<std::mutex> queued(p.queueLock);
        if (p.shared.empty())
            p.shared.swap(p.pending);
        else
            p.shared.insert(p.shared.end(), p.pending.begin(), p.pending.end());
        if (p.listenerPending) {
            p.sharedListener = p.listener;
            p.sharedListenerPending = true;
        }
    }
    p.pending.clear();
    p.listenerPending = false;
    ++p.epoch;
}

void cSoundLibrary::Flush() {
    if (!pusher) return;
    sPusher& p = *pusher;
    p.PushShared(&p.pending, p.listenerPending ? &p.listener : nullptr);
    p.pending.clear();
    p.listenerPending = false;
    ++p.epoch;
}

uint32_t cSoundLibrary::ChannelSource(ChannelId id) {
    const sChannel* channel = Channel(id);
    return channel ? channel->source : 0u;
}

void cSoundLibrary::MarkAllChannels() {
    for (sChannel& channel : channels)
        channel.sentGain = channel.sentPitch = -1.0f;
}

inline float cSoundLibrary::WantedGain(const sChannel& channel, float* groupPitch) const {
    float gain = channel.volume * channel.mix;
    float pitch = 1.0f;
    for (const cLayerChannelGroup* g = channel.group ? channel.group : master; g; g = g->parent) {
        gain *= g->volume;
        pitch *= g->pitch;
        for (const cLayerDsp* dsp : g->dsps)
            if (dsp->type == FMOD_DSP_TYPE_COMPRESSOR) gain *= static_cast<float>(dsp->riding);
    }
    // The loopback compresses its rendered mix itself (ApplyMixUnits).
    if (!loopback)
        for (const cLayerDsp* dsp : systemDsps)
            if (dsp->type == FMOD_DSP_TYPE_COMPRESSOR) gain *= static_cast<float>(dsp->riding);
    if (groupPitch) *groupPitch = pitch;
    return std::max(0.0f, Finite(gain, 0.0f));
}

float cSoundLibrary::EstimatedLevel(const sChannel& channel) const {
    if (!channel.source || !channel.sound || channel.paused) return 0.0f;
    // A mono sound in the middle reaches each speaker 4.5 dB down.
    constexpr float kCentrePan = 0.5957f;
    float level = channel.sound->peak * channel.volume * channel.mix;
    if (channel.sound->channels == 1) level *= kCentrePan;
    for (const cLayerChannelGroup* g = channel.group ? channel.group : master; g; g = g->parent)
        level *= g->volume;
    if ((channel.mode & FMOD_3D) && channel.panLevel >= 1.0f) {
        // OpenAL's clamped distance models, as ApplyChannel3D sets them up.
        const sSoundVector at = OpenAlVector(channel.position);
        const sSoundVector& ear = pusher->listener.position;
        const float dx = at.x - ear.x, dy = at.y - ear.y, dz = at.z - ear.z;
        const float minimum = std::max(0.0f, Finite(channel.minDistance, 1.0f));
        const float maximum = std::max(minimum, Finite(channel.maxDistance, 10000.0f));
        const float distance = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz), minimum, maximum);
        if ((channel.mode & FMOD_3D_LINEARROLLOFF) && device->hasSourceDistanceModel)
            level *= maximum > minimum ? 1.0f - (distance - minimum) / (maximum - minimum) : 1.0f;
        else if (minimum + rolloffScale * (distance - minimum) > 0.0f)
            level *= minimum / (minimum + rolloffScale * (distance - minimum));
    }
    return std::max(0.0f, Finite(level, 0.0f));
}

void cSoundLibrary::RideCompressors(double seconds) {
    if (!(seconds > 0.0)) return;
    // A compressor whose mix OpenAL renders out of our reach holds the level it would see down by
    // riding the gains of the channels below it: the level is the sum of their estimated levels,
    // followed as ApplyMixUnits follows the rendered peak, over the frame's time.
    auto ride = [this, seconds](cLayerDsp* dsp, const cLayerChannelGroup* under) {
        const sCompressorSettings settings(dsp->parameters);
        double level = 0.0;
        for (size_t i = 0; i < channelsEnd; ++i) {
            const sChannel& channel = channels[i];
            if (!channel.used) continue;
            bool below = under == nullptr;
            for (const cLayerChannelGroup* g = channel.group ? channel.group : master; g && !below; g = g->parent)
                below = g == under;
            if (below) level += EstimatedLevel(channel);
        }
        const double hold = std::exp(-seconds / settings.release);
        dsp->envelope = std::max(level, dsp->envelope * hold);
        const double wanted = dsp->envelope > settings.threshold ? settings.threshold / dsp->envelope : 1.0;
        const double step = wanted < dsp->gain ? 1.0 - std::exp(-seconds / settings.attack) : 1.0 - hold;
        dsp->gain += (wanted - dsp->gain) * step;
        dsp->riding = dsp->gain * settings.makeUp;
    };
    for (const auto& group : groups)
        for (cLayerDsp* dsp : group->dsps)
            if (dsp->type == FMOD_DSP_TYPE_COMPRESSOR) ride(dsp, group.get());
    if (!loopback)
        for (cLayerDsp* dsp : systemDsps)
            if (dsp->type == FMOD_DSP_TYPE_COMPRESSOR) ride(dsp, nullptr);
}

void cSoundLibrary::ApplyChannel(sChannel& channel, bool direct) {
    if (!channel.source) return;
    sPush push;
    push.source = channel.source;
    float pitch = 1.0f;
    const float gain = WantedGain(channel, &pitch);
    if (gain != channel.sentGain) {
        push.gain = gain;
        push.what |= sPush::kGain;
        channel.sentGain = gain;
    }
    if (channel.sound && channel.sound->rate) pitch *= channel.frequency / static_cast<float>(channel.sound->rate);
    // OpenAL takes no pitch of 0 or below: a frequency of 0 comes out as the slowest pitch it plays.
    pitch = std::clamp(Finite(pitch, 1.0f), 1.0f / 256.0f, 255.0f);
    if (pitch != channel.sentPitch) {
        push.pitch = pitch;
        push.what |= sPush::kPitch;
        channel.sentPitch = pitch;
    }
    if (channel.dirty3D) {
        ApplyChannel3D(channel, push);
    } else if ((channel.mode & FMOD_3D) != 0 && channel.panLevel >= 1.0f) {
        if (channel.dirtyPlace) {
            // Only the place changed: the common case of a moving sound. A position or velocity
            // equal to what OpenAL holds is not sent again.
            const sSoundVector position = OpenAlVector(channel.position);
            const sSoundVector velocity = OpenAlVector(channel.velocity);
            if (!SameVector(position, channel.sentPosition)) {
                push.position = position;
                push.what |= sPush::kPosition;
                channel.sentPosition = position;
            }
            if (!SameVector(velocity, channel.sentVelocity)) {
                push.velocity = velocity;
                push.what |= sPush::kVelocity;
                channel.sentVelocity = velocity;
            }
        }
        if (rearTurnPass) {
            push.direction = rearDirection;
            push.what |= sPush::kDirection;
        }
    }
    channel.dirtyPlace = false;
    if (channel.sentDspVersion != dspVersion) ApplyChannelDsps(channel);
    if (!push.what) return;
    if (direct)
        push.Send();
    else
        Queue(channel, push);
}

void cSoundLibrary::ApplyChannel3D(sChannel& channel, sPush& push) {
    // Position and velocity go with the gain and pitch (queued or sent); the other settings are
    // sent at once: a moment of the old place with the new settings is not heard. (A change of the
    // place alone is worked out in ApplyChannel.)
    const bool spatial = (channel.mode & FMOD_3D) != 0 && channel.panLevel >= 1.0f;
    // With the settings, the place is sent whatever OpenAL was last given (a reused source holds
    // its last sound's place).
    auto place = [&channel, &push](const sSoundVector& position, const sSoundVector& velocity) {
        push.position = position;
        push.what |= sPush::kPosition;
        channel.sentPosition = position;
        push.velocity = velocity;
        push.what |= sPush::kVelocity;
        channel.sentVelocity = velocity;
    };
    channel.dirty3D = false;
    channel.dirtyPlace = false;
    if (!spatial) {
        // 2-D sounds, and 3-D ones whose pan level pulls them to the head, sit on the listener.
        alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(channel.source, AL_ROLLOFF_FACTOR, 0.0f);
        place(sSoundVector{}, sSoundVector{});
        // No direction: OpenAL ignores the cones (a reused source may have had the rear lowpass).
        push.direction = sSoundVector{0.0f, 0.0f, 0.0f};
        push.what |= sPush::kDirection;
        return;
    }
    alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_FALSE);
    place(OpenAlVector(channel.position), OpenAlVector(channel.velocity));
    push.direction = rearFilter ? rearDirection : sSoundVector{0.0f, 0.0f, 0.0f};
    push.what |= sPush::kDirection;
    if (rearFilter) {
        // The cone's level of highs falls from 1 at the inner angle to the rear level at the outer
        // one; its plain level stays.
        alSourcef(channel.source, AL_CONE_INNER_ANGLE, advanced.hrtfMinAngle);
        alSourcef(channel.source, AL_CONE_OUTER_ANGLE, advanced.hrtfMaxAngle);
        alSourcef(channel.source, AL_CONE_OUTER_GAIN, 1.0f);
        alSourcef(channel.source, AL_CONE_OUTER_GAINHF, rearHighGain);
    }
    const float minimum = std::max(0.0f, Finite(channel.minDistance, 1.0f));
    const float maximum = std::max(minimum, Finite(channel.maxDistance, 10000.0f));
    alSourcef(channel.source, AL_REFERENCE_DISTANCE, minimum);
    alSourcef(channel.source, AL_MAX_DISTANCE, std::min(maximum, 3.0e38f));
    if ((channel.mode & FMOD_3D_LINEARROLLOFF) && device->hasSourceDistanceModel) {
        alSourcei(channel.source, AL_DISTANCE_MODEL, AL_LINEAR_DISTANCE_CLAMPED);
        alSourcef(channel.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        if (device->hasSourceDistanceModel) alSourcei(channel.source, AL_DISTANCE_MODEL, AL_INVERSE_DISTANCE_CLAMPED);
        alSourcef(channel.source, AL_ROLLOFF_FACTOR, rolloffScale);
    }
}

namespace {

// Levels in millibels (hundredths of a decibel) as linear gains.
float MillibelGain(float millibels) {
    return std::pow(10.0f, Finite(millibels, 0.0f) / 2000.0f);
}

// EFX's lowpass is a high shelf about 5 kHz whose level above it is its "gain HF". A unit's cutoff
// becomes the level its slope would leave at 5 kHz: a simple one-pole lowpass falls 6 dB per octave
// (cutoff / 5000), the resonant lowpass 12 dB (its square); resonance has no EFX counterpart.
constexpr float kLowpassReference = 5000.0f;

float LowpassHighGain(float cutoff, bool steep) {
    const float ratio = std::clamp(Finite(cutoff, kLowpassReference) / kLowpassReference, 0.0f, 1.0f);
    return steep ? ratio * ratio : ratio;
}

} // namespace

void cSoundLibrary::UpdateRearFilter() {
    // A cone of 360 degrees holds every direction, and a level of 1 changes nothing: then the
    // sources stay without direction and a turn of the listener costs nothing.
    rearHighGain = LowpassHighGain(advanced.hrtfFrequency, false);
    const bool acts = (initFlags & FMOD_INIT_SOFTWARE_HRTF) != 0 && device && device->sends > 0 &&
                      advanced.hrtfMinAngle < 360.0f && rearHighGain < 1.0f;
    if (!acts && !rearFilter) return;
    rearFilter = acts;
    for (sChannel& channel : channels)
        channel.dirty3D = true;
}

void cSoundLibrary::ApplyChannelDsps(sChannel& channel) {
    channel.sentDspVersion = dspVersion;
    if (channel.source) ApplySourceDsps(channel.source, channel.group);
}

void cSoundLibrary::ApplySourceDsps(uint32_t source, const cLayerChannelGroup* group) {
    if (!device || device->sends == 0) return;
    // The units of the source's group, of every group above it and of the whole mix act on the
    // source: lowpasses and a reverb's dry level shape the direct path (and the lowpasses the
    // sends), reverb and distortion take one send each, innermost group first, as far as the
    // device has sends. Compressors act on the rendered mix (ApplyMixUnits) or not at all.
    float dry = 1.0f;
    float highs = 1.0f;
    ALuint slots[4] = {};
    int32_t used = 0;
    auto take = [&](cLayerDsp* dsp) {
        switch (dsp->type) {
        case FMOD_DSP_TYPE_LOWPASS:
            highs *= LowpassHighGain(dsp->parameters[0], true);
            break;
        case FMOD_DSP_TYPE_LOWPASS_SIMPLE:
            highs *= LowpassHighGain(dsp->parameters[0], false);
            break;
        case FMOD_DSP_TYPE_SFXREVERB:
            dry *= std::min(1.0f, MillibelGain(dsp->parameters[0]));
            [[fallthrough]];
        case FMOD_DSP_TYPE_DISTORTION:
            if (used < device->sends)
                if (const ALuint slot = PrepareDspSlot(dsp)) slots[used++] = slot;
            break;
        default:
            break;
        }
    };
    for (const cLayerChannelGroup* g = group ? group : master; g; g = g->parent)
        for (cLayerDsp* dsp : g->dsps)
            take(dsp);
    for (cLayerDsp* dsp : systemDsps)
        take(dsp);
    const ALuint filter = device->filter;
    const bool shaped = dry < 1.0f || highs < 1.0f;
    if (shaped) {
        device->filterf(filter, AL_LOWPASS_GAIN, dry);
        device->filterf(filter, AL_LOWPASS_GAINHF, highs);
    }
    alSourcei(source, AL_DIRECT_FILTER, shaped ? static_cast<ALint>(filter) : AL_FILTER_NULL);
    if (highs < 1.0f) {
        device->filterf(filter, AL_LOWPASS_GAIN, 1.0f);
        device->filterf(filter, AL_LOWPASS_GAINHF, highs);
    }
    for (int32_t i = 0; i < device->sends; ++i)
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slots[i]), i,
                   highs < 1.0f && slots[i] ? static_cast<ALint>(filter) : AL_FILTER_NULL);
}

void cSoundLibrary::ApplyMixUnits(float* frames, int32_t count) {
    // A compressor on the whole mix, in our own form: the level is the peak of both speakers, held
    // and falling with the release time; above the threshold the wanted gain brings that peak
    // down to the threshold (the unit has no ratio: it limits). The applied gain moves towards
    // the wanted one with the attack time when it falls and the release time when it rises (each
    // the time to come within 1/e of a step); the make-up gain applies throughout.
    for (cLayerDsp* dsp : systemDsps) {
        if (dsp->type != FMOD_DSP_TYPE_COMPRESSOR) continue;
        const auto [threshold, attack, release, makeUp] = sCompressorSettings(dsp->parameters);
        const double hold = std::exp(-1.0 / (release * outputRate));
        const double down = 1.0 - std::exp(-1.0 / (attack * outputRate));
        const double up = 1.0 - hold;
        double level = dsp->envelope;
        double gain = dsp->gain;
        for (int32_t i = 0; i < count; ++i) {
            float* frame = frames + static_cast<ptrdiff_t>(i) * 2;
            level = std::max<double>(std::max(std::fabs(frame[0]), std::fabs(frame[1])), level * hold);
            const double wanted = level > threshold ? threshold / level : 1.0;
            gain += (wanted - gain) * (wanted < gain ? down : up);
            frame[0] = static_cast<float>(frame[0] * gain * makeUp);
            frame[1] = static_cast<float>(frame[1] * gain * makeUp);
        }
        dsp->envelope = level;
        dsp->gain = gain;
    }
}

uint32_t cSoundLibrary::PrepareDspSlot(cLayerDsp* dsp) {
    if (!device || device->sends == 0) return 0;
    const bool reverb = dsp->type == FMOD_DSP_TYPE_SFXREVERB;
    if (!dsp->slot) {
        alGetError();
        device->genEffects(1, &dsp->effect);
        if (alGetError() != AL_NO_ERROR) dsp->effect = 0;
        if (dsp->effect) {
            device->effecti(dsp->effect, AL_EFFECT_TYPE, reverb ? AL_EFFECT_EAXREVERB : AL_EFFECT_DISTORTION);
            if (alGetError() == AL_NO_ERROR) device->genSlots(1, &dsp->slot);
            if (alGetError() != AL_NO_ERROR) dsp->slot = 0;
        }
        if (!dsp->slot) {
            if (dsp->effect) device->deleteEffects(1, &dsp->effect);
            dsp->effect = 0;
            return 0;
        }
        dsp->uploaded = 0;
    }
    if (dsp->uploaded == dsp->version) return dsp->slot;
    dsp->uploaded = dsp->version;
    const float* p = dsp->parameters;
    const ALuint effect = dsp->effect;
    auto set = [&](ALenum key, float value, float low, float high) {
        device->effectf(effect, key, std::clamp(Finite(value, low), low, high));
    };
    if (reverb) {
        // The reverb's levels are millibels and become gains; its times are seconds as EFX takes
        // them; diffusion and density are percentages. The dry level acts on the direct path
        // (ApplyChannelDsps). Each value is held to EFX's range.
        set(AL_EAXREVERB_GAIN, MillibelGain(p[1]), 0.0f, 1.0f);
        set(AL_EAXREVERB_GAINHF, MillibelGain(p[2]), 0.0f, 1.0f);
        set(AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p[3], 0.0f, 10.0f);
        set(AL_EAXREVERB_DECAY_TIME, p[4], 0.1f, 20.0f);
        set(AL_EAXREVERB_DECAY_HFRATIO, p[5], 0.1f, 2.0f);
        set(AL_EAXREVERB_REFLECTIONS_GAIN, MillibelGain(p[6]), 0.0f, 3.16f);
        set(AL_EAXREVERB_REFLECTIONS_DELAY, p[7], 0.0f, 0.3f);
        set(AL_EAXREVERB_LATE_REVERB_GAIN, MillibelGain(p[8]), 0.0f, 10.0f);
        set(AL_EAXREVERB_LATE_REVERB_DELAY, p[9], 0.0f, 0.1f);
        set(AL_EAXREVERB_DIFFUSION, p[10] / 100.0f, 0.0f, 1.0f);
        set(AL_EAXREVERB_DENSITY, p[11] / 100.0f, 0.0f, 1.0f);
        set(AL_EAXREVERB_HFREFERENCE, p[12], 1000.0f, 20000.0f);
        set(AL_EAXREVERB_GAINLF, MillibelGain(p[13]), 0.0f, 1.0f);
        set(AL_EAXREVERB_LFREFERENCE, p[14], 20.0f, 1000.0f);
    } else {
        // Distortion runs beside the dry sound on a send: its level (0 to 1) is both the edge of
        // the clipping and the level of the distorted copy.
        set(AL_DISTORTION_EDGE, p[0], 0.0f, 1.0f);
        set(AL_DISTORTION_GAIN, p[0], 0.01f, 1.0f);
    }
    // A slot takes a copy of the effect's values when the effect is attached.
    device->sloti(dsp->slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    return dsp->slot;
}

void cSoundLibrary::DropDspSlot(cLayerDsp* dsp) {
    if (!dsp->slot && !dsp->effect) return;
    // OpenAL refuses to delete a slot a source still sends to.
    auto detach = [this](ALuint source) {
        for (int32_t i = 0; i < device->sends; ++i)
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, i, AL_FILTER_NULL);
    };
    for (sChannel& channel : channels)
        if (channel.source) detach(channel.source);
    for (auto& stream : streams)
        if (stream->source) detach(stream->source);
    if (dsp->slot) device->deleteSlots(1, &dsp->slot);
    if (dsp->effect) device->deleteEffects(1, &dsp->effect);
    dsp->slot = dsp->effect = 0;
    DspsChanged();
}

SoundResult cSoundLibrary::Update(double seconds) {
    if (!device) return FMOD_ERR_INVALID_HANDLE;
    if (device->hasDisconnect) {
        // A lost output stops every source, looping ones too.
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device->device, ALC_CONNECTED, 1, &connected);
        if (!connected)
            for (sChannel& channel : channels)
                channel.mayEnd = true;
    }
    // The frame's changes are queued: the device's thread takes them, the loopback pushes them when
    // it renders (and rides its compressors over the frames it renders).
    if (!loopback) RideCompressors(seconds);
    QueueChanges();
    HandOff();
    FeedStreams(std::max(0.25, seconds + 0.1));
    if (!loopback || !(seconds > 0.0)) return FMOD_OK;
    pendingFrames += std::min(seconds, 60.0) * outputRate;
    const auto frames = static_cast<int32_t>(pendingFrames);
    pendingFrames -= frames;
    return RenderFrames(frames, nullptr);
}

void cSoundLibrary::QueueChanges() {
    rearTurnPass = rearTurned && rearFilter;
    rearTurned = false;
    // Slots are taken lowest first: the used ones lie below channelsEnd.
    for (size_t i = 0; i < channelsEnd; ++i)
        if (channels[i].used) ApplyChannel(channels[i], false);
    rearTurnPass = false;
}

SoundResult cSoundLibrary::RenderFrames(int32_t frames, std::vector<float>* out) {
    if (!device || !device->render) return FMOD_ERR_INVALID_HANDLE;
    if (frames <= 0) return FMOD_OK;
    RideCompressors(static_cast<double>(frames) / outputRate);
    QueueChanges();
    Flush();
    if (out) out->clear();
    constexpr int32_t kBlock = 1024;
    scratch.resize(kBlock * 2);
    while (frames > 0) {
        const int32_t n = std::min(frames, kBlock);
        FeedStreams(0.1);
        device->render(device->device, scratch.data(), n);
        ApplyMixUnits(scratch.data(), n);
        for (int32_t i = 0; i < n * 2; ++i) {
            const double v = scratch[static_cast<size_t>(i)];
            levelPeak = std::max(levelPeak, std::fabs(v));
            levelSquares += v * v;
        }
        levelFrames += n;
        if (out) out->insert(out->end(), scratch.begin(), scratch.begin() + n * 2);
        frames -= n;
    }
    return FMOD_OK;
}

sOutputLevels cSoundLibrary::TakeOutputLevels() {
    sOutputLevels levels;
    levels.frames = levelFrames;
    levels.peak = static_cast<float>(levelPeak);
    levels.rms = levelFrames ? static_cast<float>(std::sqrt(levelSquares / (2.0 * levelFrames))) : 0.0f;
    levelPeak = levelSquares = 0.0;
    levelFrames = 0;
    return levels;
}

void cSoundLibrary::Account(int64_t bytes) {
    memoryCurrent += bytes;
    memoryPeak = std::max(memoryPeak, memoryCurrent);
}

void cSoundLibrary::GetMemoryStats(int32_t* current, int32_t* peak) const {
    if (current) *current = static_cast<int32_t>(std::min<int64_t>(memoryCurrent, INT32_MAX));
    if (peak) *peak = static_cast<int32_t>(std::min<int64_t>(memoryPeak, INT32_MAX));
}

SoundResult cSoundLibrary::CreateSound(const uint8_t* data, size_t size, uint32_t mode, cLayerSound** out,
                                       std::string* errorText) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    if (!device) return FMOD_ERR_INVALID_HANDLE;
    std::vector<sSubSound> read;
    std::string error;
    if (!ReadSoundBankFile(data, size, read, error)) {
        if (errorText) *errorText = error;
        return kSoundErrBadData;
    }
    auto bank = std::make_unique<cLayerSound>();
    bank->library = this;
    bank->mode = mode;
    bank->rawBytes = static_cast<uint32_t>(size);
    for (sSubSound& sub : read) {
        auto sound = std::make_unique<cLayerSound>();
        sound->library = this;
        sound->parent = bank.get();
        sound->mode = mode;
        sound->channels = static_cast<int32_t>(sub.channels);
        sound->rate = sub.rate;
        sound->frames = sub.frames;
        sound->rawBytes = static_cast<uint32_t>(sub.samples.size() * 2);
        int32_t highest = 0;
        for (const int16_t v : sub.samples)
            highest = std::max(highest, std::abs(static_cast<int32_t>(v)));
        sound->peak = static_cast<float>(highest) / 32768.0f;
        alGetError();
        alGenBuffers(1, &sound->buffer);
        alBufferData(sound->buffer, sub.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sub.samples.data(),
                     static_cast<ALsizei>(sub.samples.size() * 2), static_cast<ALsizei>(sub.rate));
        if (alGetError() != AL_NO_ERROR) return FMOD_ERR_MEMORY;
        if (sub.loopEnd > sub.loopStart)
            sound->SetLoopPoints(sub.loopStart, FMOD_TIMEUNIT_PCM, sub.loopEnd, FMOD_TIMEUNIT_PCM);
        Account(sound->rawBytes);
        bank->subSounds.push_back(std::move(sound));
    }
    *out = bank.get();
    sounds.push_back(std::move(bank));
    return FMOD_OK;
}

void cSoundLibrary::ReleaseSound(cLayerSound* bank) {
    for (sChannel& channel : channels) {
        if (!channel.used || !channel.sound) continue;
        if (channel.sound == bank || channel.sound->parent == bank) FreeChannel(channel);
    }
    for (auto& sub : bank->subSounds)
        Account(-static_cast<int64_t>(sub->rawBytes));
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(), [bank](const auto& s) { return s.get() == bank; }),
                 sounds.end());
}

SoundResult cSoundLibrary::GetMasterChannelGroup(cLayerChannelGroup** out) {
    if (!out) return kSoundErrBadArgument;
    *out = master;
    return master ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

SoundResult cSoundLibrary::CreateChannelGroup(const char* name, cLayerChannelGroup** out) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    if (!master) return FMOD_ERR_INVALID_HANDLE;
    auto group = std::make_unique<cLayerChannelGroup>();
    group->library = this;
    group->name = name ? name : "";
    group->parent = master;
    master->children.push_back(group.get());
    *out = group.get();
    groups.push_back(std::move(group));
    return FMOD_OK;
}

void cSoundLibrary::ReleaseGroup(cLayerChannelGroup* group) {
    cLayerChannelGroup* parent = group->parent ? group->parent : master;
    for (cLayerChannelGroup* child : group->children) {
        child->parent = parent;
        parent->children.push_back(child);
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    for (sChannel& channel : channels)
        if (channel.group == group) channel.group = parent;
    groups.erase(std::remove_if(groups.begin(), groups.end(), [group](const auto& g) { return g.get() == group; }),
                 groups.end());
    MarkAllChannels();
    DspsChanged();
}

SoundResult cSoundLibrary::CreateDSPByType(int32_t type, cLayerDsp** out) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    switch (type) {
    case FMOD_DSP_TYPE_LOWPASS:
    case FMOD_DSP_TYPE_DISTORTION:
    case FMOD_DSP_TYPE_COMPRESSOR:
    case FMOD_DSP_TYPE_SFXREVERB:
    case FMOD_DSP_TYPE_LOWPASS_SIMPLE:
        break;
    default:
        return kSoundErrBadArgument;
    }
    auto dsp = std::make_unique<cLayerDsp>();
    dsp->library = this;
    dsp->type = type;
    *out = dsp.get();
    dsps.push_back(std::move(dsp));
    return FMOD_OK;
}

SoundResult cSoundLibrary::AddDSP(cLayerDsp* dsp) {
    if (!dsp) return kSoundErrBadArgument;
    RemoveDsp(dsp);
    systemDsps.push_back(dsp);
    return FMOD_OK;
}

void cSoundLibrary::RemoveDsp(cLayerDsp* dsp) {
    systemDsps.erase(std::remove(systemDsps.begin(), systemDsps.end(), dsp), systemDsps.end());
    for (auto& group : groups)
        group->dsps.erase(std::remove(group->dsps.begin(), group->dsps.end(), dsp), group->dsps.end());
    DspsChanged();
}

void cSoundLibrary::ReleaseDsp(cLayerDsp* dsp) {
    RemoveDsp(dsp);
    DropDspSlot(dsp);
    dsps.erase(std::remove_if(dsps.begin(), dsps.end(), [dsp](const auto& d) { return d.get() == dsp; }), dsps.end());
}

void cSoundLibrary::FreeChannel(sChannel& channel) {
    if (channel.source) {
        alSourceStop(channel.source);
        alSourcei(channel.source, AL_BUFFER, 0);
    }
    channel.used = false;
    channel.sound = nullptr;
    channel.group = nullptr;
    while (channelsEnd > 0 && !channels[channelsEnd - 1].used)
        --channelsEnd;
    ++channel.generation;
    if (channel.generation > (0xffffffffu >> kSlotBits)) channel.generation = 1;
}

SoundResult cSoundLibrary::PlaySound(cLayerSound* sound, bool paused, ChannelId* out) {
    if (!out) return kSoundErrBadArgument;
    *out = kNoChannel;
    if (!device || !sound || sound->library != this) return FMOD_ERR_INVALID_HANDLE;
    if (!sound->buffer && !sound->subSounds.empty()) sound = sound->subSounds[0].get();
    // The source may be one a queued change still names: that change reaches it first.
    Flush();
    // A free slot, else the first one whose sound has ended.
    sChannel* chosen = nullptr;
    for (sChannel& channel : channels) {
        if (!channel.used) {
            chosen = &channel;
            break;
        }
    }
    if (!chosen) {
        // A virtual channel has no end of its own: only a real one whose source has stopped is taken.
        for (sChannel& channel : channels) {
            if (!channel.source) continue;
            ALint state = AL_PLAYING;
            alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                FreeChannel(channel);
                chosen = &channel;
                break;
            }
        }
    }
    if (!chosen) return FMOD_ERR_CHANNEL_STOLEN;
    sChannel& channel = *chosen;
    const uint32_t generation = channel.generation;
    ALuint source = channel.source;
    channel = sChannel{};
    channel.generation = generation;
    channel.source = source;
    channel.used = true;
    channel.sound = sound;
    channel.group = master;
    channel.sentDspVersion = 0;
    channel.mode = sound->mode;
    channel.frequency = static_cast<float>(sound->rate);
    channel.minDistance = sound->minDistance;
    channel.maxDistance = sound->maxDistance;
    channel.paused = paused;
    channel.looping = (sound->mode & FMOD_LOOP_NORMAL) != 0;
    channel.mayEnd = !channel.looping;
    const size_t slot = static_cast<size_t>(&channel - channels.data());
    channelsEnd = std::max(channelsEnd, slot + 1);
    // Sources are made on first use and kept with their slot; a slot whose source OpenAL refuses
    // plays virtually.
    if (!source) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        channel.source = source;
    }
    if (source) {
        // A reused source keeps the stopped state of its last sound; rewinding makes it initial, so
        // that a channel made paused starts when it is un-paused.
        alSourceRewind(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
        alSourcei(source, AL_LOOPING, channel.looping ? AL_TRUE : AL_FALSE);
        ApplyChannel(channel, true);
        if (!paused) alSourcePlay(source);
    }
    *out = static_cast<ChannelId>(slot + 1) | (channel.generation << kSlotBits);
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelStop(ChannelId id) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    FreeChannel(*channel);
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChangePaused(sChannel* channel, bool paused) {
    channel->paused = paused;
    if (!channel->source) return FMOD_OK;
    ALint state = AL_STOPPED;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(channel->source);
    if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) {
        // The sound starts with its current state: what is queued first, then what is newer.
        Flush();
        ApplyChannel(*channel, true);
        alSourcePlay(channel->source);
    }
    return FMOD_OK;
}

bool cSoundLibrary::SourceStopped(uint32_t source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}

SoundResult cSoundLibrary::ChannelGetPaused(ChannelId id, bool* paused) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (paused) *paused = channel->paused;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelGetVolume(ChannelId id, float* volume) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (volume) *volume = channel->volume;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelGetFrequency(ChannelId id, float* frequency) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (frequency) *frequency = channel->frequency;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetLoopCount(ChannelId id, int32_t count) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    // OpenAL loops for ever or not at all: a count of 0 lets the current pass play to its end.
    channel->looping = count != 0;
    if (!channel->looping) channel->mayEnd = true;
    if (channel->source) alSourcei(channel->source, AL_LOOPING, channel->looping ? AL_TRUE : AL_FALSE);
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetLoopPoints(ChannelId id, uint32_t start, uint32_t startUnit, uint32_t end,
                                                uint32_t endUnit) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    // The loop points live on the sound's buffer; from the first to the last sample is the whole
    // sound, which is what a channel without points plays.
    if (!channel->sound) return FMOD_OK;
    if (start == 0 && end + 1 >= channel->sound->frames) return FMOD_OK;
    return channel->sound->SetLoopPoints(start, startUnit, end, endUnit);
}

SoundResult cSoundLibrary::ChannelGetAudibility(ChannelId id, float* audibility) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (audibility) *audibility = channel->source ? WantedGain(*channel) : 0.0f;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelGetPosition(ChannelId id, uint32_t* position, uint32_t unit) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    ALint offset = 0;
    if (channel->source) alGetSourcei(channel->source, AL_SAMPLE_OFFSET, &offset);
    uint32_t frames = static_cast<uint32_t>(std::max(0, offset));
    if (unit == FMOD_TIMEUNIT_MS && channel->sound && channel->sound->rate)
        frames = static_cast<uint32_t>(uint64_t{frames} * 1000 / channel->sound->rate);
    if (position) *position = frames;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetPosition(ChannelId id, uint32_t position, uint32_t unit) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (!channel->source || !channel->sound) return FMOD_OK;
    uint64_t frames = position;
    if (unit == FMOD_TIMEUNIT_MS) frames = frames * channel->sound->rate / 1000;
    if (frames >= channel->sound->frames) return kSoundErrBadArgument;
    alSourcei(channel->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frames));
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetChannelGroup(ChannelId id, cLayerChannelGroup* group) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    channel->group = group ? group : master;
    channel->sentGain = channel->sentPitch = -1.0f;
    channel->sentDspVersion = 0;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelGetChannelGroup(ChannelId id, cLayerChannelGroup** group) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (group) *group = channel->group;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSet3DMinMaxDistance(ChannelId id, float minDistance, float maxDistance) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    channel->minDistance = minDistance;
    channel->maxDistance = maxDistance;
    channel->dirty3D = true;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelGetMode(ChannelId id, uint32_t* mode) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    if (mode) *mode = channel->mode;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetMode(ChannelId id, uint32_t mode) {
    sChannel* channel = Channel(id);
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    channel->mode = mode;
    channel->dirty3D = true;
    return FMOD_OK;
}

SoundResult cSoundLibrary::ChannelSetPriority(ChannelId id, int32_t) {
    return Channel(id) ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

SoundResult cSoundLibrary::GetChannelsPlaying(int32_t* count) const {
    int32_t n = 0;
    for (const sChannel& channel : channels)
        if (channel.used) ++n;
    if (count) *count = n;
    return FMOD_OK;
}

} // namespace platform

namespace platform {

SoundResult cSoundLibrary::SetFileSystem(const sSoundFileCallbacks& callbacks) {
    if (!callbacks.open || !callbacks.close || !callbacks.read || !callbacks.seek) return kSoundErrBadArgument;
    fileCallbacks = callbacks;
    return FMOD_OK;
}

SoundResult cSoundLibrary::CreateStream(const char* name, uint32_t mode, cLayerStream** out) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    if (!device) return FMOD_ERR_INVALID_HANDLE;
    auto stream = std::make_unique<cLayerStream>();
    stream->library = this;
    stream->mode = mode;
    cLayerStream* made = stream.get();
    made->decoder = std::thread(&cLayerStream::Decode, made, fileCallbacks, std::string(name ? name : ""));
    if (!(mode & FMOD_NONBLOCKING)) {
        made->decoder.join();
        if (made->openState != kOpenStateReady) return FMOD_ERR_FILE_NOTFOUND;
    }
    streams.push_back(std::move(stream));
    *out = made;
    return FMOD_OK;
}

void cSoundLibrary::ReleaseStream(cLayerStream* stream) {
    Account(-stream->accountedBytes);
    streams.erase(std::remove_if(streams.begin(), streams.end(), [stream](const auto& s) { return s.get() == stream; }),
                  streams.end());
}

void cSoundLibrary::FeedStreams(double seconds) {
    for (auto& stream : streams) {
        // A stream's samples count once its decoder is done with them.
        if (stream->accountedBytes == 0 && stream->decodeDone.load(std::memory_order_acquire)) {
            stream->accountedBytes = static_cast<int64_t>(stream->samples.size() * sizeof(float));
            Account(stream->accountedBytes);
        }
        stream->Feed(seconds);
        if (stream->source) ApplyStream(*stream);
    }
}

void cSoundLibrary::ApplyStream(cLayerStream& stream) {
    // A stream plays in the master group: its volume, pitch and units reach the stream's source
    // as they reach every channel; the stream's own levels are mixed into its samples.
    const float gain = std::max(0.0f, Finite(master->EffectiveVolume(), 0.0f));
    if (gain != stream.sentGain) {
        alSourcef(stream.source, AL_GAIN, gain);
        stream.sentGain = gain;
    }
    const float pitch = std::clamp(Finite(master->EffectivePitch(), 1.0f), 1.0f / 256.0f, 255.0f);
    if (pitch != stream.sentPitch) {
        alSourcef(stream.source, AL_PITCH, pitch);
        stream.sentPitch = pitch;
    }
    if (stream.sentDspVersion != dspVersion) {
        stream.sentDspVersion = dspVersion;
        ApplySourceDsps(stream.source, master);
    }
}

} // namespace platform

namespace platform {

SoundResult cSoundLibrary::LoadSoundFile(const char* name, uint32_t mode, cLayerSound** out) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    void* handle = nullptr;
    uint32_t size = 0;
    if (fileCallbacks.open(name, &size, &handle) != FMOD_OK) return FMOD_ERR_FILE_NOTFOUND;
    std::vector<uint8_t> bytes(size);
    uint32_t got = 0;
    if (size) fileCallbacks.read(handle, bytes.data(), size, &got);
    fileCallbacks.close(handle);
    if (got != size) return FMOD_ERR_FILE_EOF;
    return CreateSound(bytes.data(), bytes.size(), mode, out);
}

} // namespace platform

namespace platform {

SoundResult cSoundLibrary::CreateEvent(const sEventInfo& info, cLayerEvent** out) {
    if (!out) return kSoundErrBadArgument;
    *out = nullptr;
    if (!device) return FMOD_ERR_INVALID_HANDLE;
    events.push_back(std::make_unique<cLayerEvent>(this, info));
    *out = events.back().get();
    return FMOD_OK;
}

SoundResult cSoundLibrary::ReleaseEvent(cLayerEvent* event) {
    const auto before = events.size();
    events.erase(std::remove_if(events.begin(), events.end(), [event](const auto& e) { return e.get() == event; }),
                 events.end());
    return events.size() < before ? FMOD_OK : FMOD_ERR_INVALID_HANDLE;
}

} // namespace platform
