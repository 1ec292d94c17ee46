#pragma once
// The low-level sound library the sound system drives: sounds loaded from sample banks, channels
// that play them, a tree of channel groups and DSP units, the 3-D listener and the output. It
// keeps the object model and result codes the sound code was designed against (SoundCodes.h) and
// runs on OpenAL Soft.
//
// Every real channel is one OpenAL source; a channel that gets no source is virtual (it exists,
// answers its calls and plays nothing). Volumes and pitches of the channel-group tree are our own:
// a channel's source gain is its own volume times the volume of every group above it, and the
// library sends gains and pitches to OpenAL in Update, only those that changed. 3-D channels use
// OpenAL's per-source distance model: logarithmic roll-off is the inverse-distance model (min
// distance / distance), linear roll-off the clamped linear one. Positions are given in the game's
// left-handed frame and turned into OpenAL's right-handed frame by negating z.
//
// Two outputs: the device (OpenAL's default output) and the loopback device, which renders the mix
// into memory in Update on the application's clock; it is chosen with VARDECK_SOUND ("device" or
// "null"), and headless runs (VARDECK_HEADLESS=1) default to the loopback. The loopback keeps the
// peak and RMS of what it rendered, so headless runs and tests can measure the output.
//
// Calls on channels and the listener only store their state; queries answer from it. Update works
// out what changed for each source (gain, pitch, position, velocity, the listener) and queues it,
// and the queue reaches OpenAL elsewhere, so that the game's frame does not pay OpenAL's locking
// once per value: on the loopback when the next frames render, on the device from a thread of the
// library at a fixed rate, the whole queue under one deferral. The rare calls that act on a source
// at once (starting, pausing, the 3-D settings) first push what is queued, so OpenAL sees every
// source's changes in the order they were made.
//
// The rear lowpass that FMOD_INIT_SOFTWARE_HRTF turns on (sSoundAdvancedSettings) rides OpenAL's
// source cones, which EFX gives a high-frequency level: every spatial source points its cone away
// from the listener's facing, so that the cone's angle is the angle between the listener's forward
// axis and the way to the sound. OpenAL Soft's own HRTF (ALC_SOFT_HRTF) is binaural rendering for
// headphones: it is switched on or off and picks a data set, and takes no angles or frequency.
//
// DSP units of channel groups and of the whole mix reach the sound through OpenAL's effects
// extension (EFX): the lowpass units become the direct filter of each source playing in the group
// (or below it; units of the whole mix act on every source), reverb and distortion become
// auxiliary effect slots the source sends to. The compressor has no EFX form that works in line:
// on the whole mix the library applies it itself to what the loopback output renders. On a channel
// group, and on the device's whole mix (which OpenAL renders out of our reach), it rides the gain
// of the channels below it instead, from a level the library works out itself: each channel's
// sound peak times its gain and distance attenuation, summed. Without EFX the other units stay records and the library
// says so once. Streams play in the master group. How each unit's parameters map is written beside the code that maps
// them (SoundLibrary.cpp).
//
// Channels are addressed by ids that carry a generation: a call on a channel that has stopped and
// been reused answers FMOD_ERR_INVALID_HANDLE, as the sound objects expect.
#include "platform/sound/SoundCodes.h"
#include "platform/sound/SoundStream.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class cSoundLibrary;
class cLayerEvent;

struct sLayerChannel;
using ChannelId = uint32_t;
constexpr ChannelId kNoChannel = 0;
struct sEventInfo;

struct sSoundVector {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A loaded sound: a bank with its sub-sounds, or one sub-sound of a bank.
class cLayerSound {
public:
    ~cLayerSound();
    SoundResult GetNumSubSounds(int32_t* count) const;
    // The sub-sound, owned by this sound; null outside the range.
    SoundResult GetSubSound(int32_t index, cLayerSound** out) const;
    // Length in FMOD_TIMEUNIT_PCM, FMOD_TIMEUNIT_MS or FMOD_TIMEUNIT_RAWBYTES (a bank: all its data).
    SoundResult GetLength(uint32_t* length, uint32_t unit) const;
    SoundResult GetDefaults(float* frequency) const;
    SoundResult GetMode(uint32_t* mode) const;
    SoundResult SetMode(uint32_t mode);
    SoundResult Set3DMinMaxDistance(float minDistance, float maxDistance);
    SoundResult Get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
    SoundResult SetVariations(float frequencyVariation, float volumeVariation, float panVariation);
    SoundResult SetLoopPoints(uint32_t start, uint32_t startUnit, uint32_t end, uint32_t endUnit);
    SoundResult GetLoopPoints(uint32_t* start, uint32_t* end) const;
    int32_t Channels() const { return channels; }
    // Releases a bank (and its sub-sounds); stops the channels that play them.
    SoundResult Release();

private:
    friend class cSoundLibrary;
    cSoundLibrary* library = nullptr;
    cLayerSound* parent = nullptr;
    std::vector<std::unique_ptr<cLayerSound>> subSounds;
    uint32_t buffer = 0;
    uint32_t mode = 0;
    int32_t channels = 0;
    uint32_t rate = 0;
    uint32_t frames = 0;
    uint32_t rawBytes = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    // The highest sample, as a fraction of full scale.
    float peak = 0.0f;
    float frequencyVariation = 0.0f;
    float volumeVariation = 0.0f;
};

class cLayerDsp {
public:
    int32_t Type() const { return type; }
    SoundResult SetParameter(int32_t index, float value);
    SoundResult GetParameter(int32_t index, float* value) const;
    // Takes the unit out of the group or mix it was added to.
    SoundResult Remove();
    SoundResult Release();

private:
    friend class cSoundLibrary;
    cSoundLibrary* library = nullptr;
    int32_t type = 0;
    float parameters[16] = {};
    // The EFX effect and slot (made when a channel first sends to the unit) and the parameter
    // version they were last given.
    uint32_t version = 1;
    uint32_t uploaded = 0;
    uint32_t effect = 0;
    uint32_t slot = 0;
    // A compressor's held peak and applied gain; riding is the gain with the make-up gain, as it
    // reaches the channels below a group's compressor.
    double envelope = 0.0;
    double gain = 1.0;
    double riding = 1.0;
};

class cLayerChannelGroup {
public:
    SoundResult SetVolume(float volume);
    SoundResult GetVolume(float* volume) const;
    SoundResult SetPitch(float pitch);
    SoundResult AddDSP(cLayerDsp* dsp);
    // Moves group under this one.
    SoundResult AddGroup(cLayerChannelGroup* group);
    SoundResult GetNumGroups(int32_t* count) const;
    SoundResult GetGroup(int32_t index, cLayerChannelGroup** out) const;
    // The channels playing in this group itself (not in its sub-groups), in slot order.
    SoundResult GetNumChannels(int32_t* count) const;
    SoundResult GetChannel(int32_t index, ChannelId* out) const;
    const std::string& Name() const { return name; }
    const std::vector<cLayerDsp*>& Dsps() const { return dsps; }
    // The volume reaching the output: this group's times every parent's.
    float EffectiveVolume() const;
    float EffectivePitch() const;
    SoundResult Release();

private:
    friend class cSoundLibrary;
    bool Holds(const sLayerChannel& channel) const;
    cSoundLibrary* library = nullptr;
    std::string name;
    float volume = 1.0f;
    float pitch = 1.0f;
    cLayerChannelGroup* parent = nullptr;
    std::vector<cLayerChannelGroup*> children;
    std::vector<cLayerDsp*> dsps;
};

// The advanced settings the sound code reads, changes and writes back: those of the rear lowpass.
// Angles are the full width of a cone about the listener's forward axis, 0 to 360 degrees (180
// reaches 90 degrees to each side, 360 straight behind). A 3-D sound outside the cone of
// hrtfMinAngle begins to lose its highs, which fall with the angle to the level a lowpass at
// hrtfFrequency leaves at the cone of hrtfMaxAngle and beyond. EFX shapes highs as a shelf about
// 5 kHz (as the lowpass units, SoundLibrary.cpp): a frequency of 5 kHz or more leaves the sound
// as it is.
struct sSoundAdvancedSettings {
    float hrtfMinAngle = 180.0f;
    float hrtfMaxAngle = 360.0f;
    float hrtfFrequency = 5000.0f;
};

// A channel id is its slot + 1 in the low bits and the slot's generation above them.
constexpr uint32_t kChannelSlotBits = 12;

inline float LayerFinite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A channel's record: what its owner set and what OpenAL was last given. The setters only store,
// as the checked channel calls of cSoundLibrary do (which use them); Update works out the changes.
// An owner that sets several values a frame takes the record once (cSoundLibrary::Channel) and sets
// them on it.
struct alignas(64) sLayerChannel {
    void SetVolume(float value) { volume = std::max(0.0f, LayerFinite(value, 0.0f)); }
    void SetFrequency(float value) { frequency = value; }
    // The output is stereo: the loudest of the front pair is the channel's level.
    void SetSpeakerMix(const float levels[8]) {
        mix = std::max(0.0f, LayerFinite(std::max(levels[0], levels[1]), 0.0f));
    }
    void Set3DPanLevel(float level) {
        if (panLevel != level) dirty3D = true;
        panLevel = level;
    }
    void Set3DAttributes(const sSoundVector& newPosition, const sSoundVector& newVelocity) {
        position = newPosition;
        velocity = newVelocity;
        dirtyPlace = true;
    }
    bool IsVirtual() const { return source == 0; }

    // Two cache lines: the first holds what the owners set and the reaper reads every frame (the
    // sound objects' update and end of frame touch nothing else), the second what only the
    // library's own pass needs. Records lie side by side, so every field counts.
    uint32_t generation = 1;
    uint32_t source = 0;
    bool used = false;
    // OpenAL's play state follows paused: the source plays (or has played to its end) when it is
    // false and waits (initial or paused) when it is true, so an unchanged pause needs no call.
    bool paused = false;
    bool looping = false;
    // Set once the channel has stopped looping at any time since it started: only then can the
    // source reach its end by itself and the play state is worth asking OpenAL for.
    bool mayEnd = false;
    // The 3-D settings (mode, distances, pan level) and the place (position, velocity) to send.
    bool dirty3D = true;
    bool dirtyPlace = true;
    float volume = 1.0f;
    float frequency = 0.0f;
    float panLevel = 1.0f;
    float mix = 1.0f;
    sSoundVector position;
    sSoundVector velocity;
    uint32_t mode = 0;
    // The unit version the filter and sends were last sent for.
    uint32_t sentDspVersion = 0;

    cLayerSound* sound = nullptr;
    cLayerChannelGroup* group = nullptr;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    // What OpenAL last received, so that Update sends only changes.
    float sentGain = -1.0f;
    float sentPitch = -1.0f;
    sSoundVector sentPosition;
    sSoundVector sentVelocity;
    // The channel's record in the pusher's pending queue, when its epoch is the queue's.
    uint32_t pendingEpoch = 0;
    uint32_t pendingIndex = 0;
};
static_assert(sizeof(sLayerChannel) == 128, "a channel's record is two cache lines");

struct sOutputLevels {
    float peak = 0.0f;
    float rms = 0.0f;
    int64_t frames = 0;
};

class cSoundLibrary {
public:
    cSoundLibrary();
    ~cSoundLibrary();
    cSoundLibrary(const cSoundLibrary&) = delete;
    cSoundLibrary& operator=(const cSoundLibrary&) = delete;

    // Before Init.
    SoundResult SetOutput(int32_t outputType);
    SoundResult GetNumDrivers(int32_t* count);
    SoundResult GetDriverCaps(int32_t driver, int32_t* speakerMode);
    SoundResult SetSpeakerMode(int32_t speakerMode);
    // Opens the output (device or loopback) with room for maxChannels channels.
    SoundResult Init(int32_t maxChannels, uint32_t flags);
    SoundResult GetSpeakerMode(int32_t* speakerMode) const;
    SoundResult GetAdvancedSettings(sSoundAdvancedSettings* settings) const;
    // Angles outside 0 to 360, a minimum above the maximum or a frequency that is not positive are
    // refused (kSoundErrBadArgument) and change nothing.
    SoundResult SetAdvancedSettings(const sSoundAdvancedSettings& settings);
    SoundResult Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    SoundResult Set3DListenerAttributes(const sSoundVector& position, const sSoundVector& velocity,
                                        const sSoundVector& forward, const sSoundVector& up);
    // Sends the changed gains and pitches and, on the loopback, renders seconds of output.
    SoundResult Update(double seconds);
    // Loopback only: renders frames of interleaved stereo floats (into out when given).
    SoundResult RenderFrames(int32_t frames, std::vector<float>* out);
    bool IsLoopback() const { return loopback; }
    bool IsNoSound() const { return outputType == FMOD_OUTPUTTYPE_NOSOUND; }
    int32_t OutputRate() const { return outputRate; }
    // The peak and RMS (both channels) of the loopback output since the previous call.
    sOutputLevels TakeOutputLevels();
    // Bytes of sound data held, now and at most.
    void GetMemoryStats(int32_t* current, int32_t* peak) const;

    // A bank from memory (FMOD_OPENMEMORY) with the mode bits of its sub-sounds.
    SoundResult CreateSound(const uint8_t* data, size_t size, uint32_t mode, cLayerSound** out,
                            std::string* errorText = nullptr);
    SoundResult GetMasterChannelGroup(cLayerChannelGroup** out);
    SoundResult CreateChannelGroup(const char* name, cLayerChannelGroup** out);
    SoundResult CreateDSPByType(int32_t type, cLayerDsp** out);
    // Adds a unit to the whole mix.
    SoundResult AddDSP(cLayerDsp* dsp);
    const std::vector<cLayerDsp*>& SystemDsps() const { return systemDsps; }

    // Replaces the file access of streams (the default reads files on disk by name).
    SoundResult SetFileSystem(const sSoundFileCallbacks& callbacks);
    // An instance of an event; the library owns it until ReleaseEvent.
    SoundResult CreateEvent(const sEventInfo& info, cLayerEvent** out);
    SoundResult ReleaseEvent(cLayerEvent* event);
    // A bank read whole through the file callbacks (the layers of events).
    SoundResult LoadSoundFile(const char* name, uint32_t mode, cLayerSound** out);
    // Opens a stream without blocking (FMOD_NONBLOCKING); poll its open state.
    SoundResult CreateStream(const char* name, uint32_t mode, cLayerStream** out);

    // The record of a live channel, null for a stale or unknown id. It stays the channel's until the
    // channel stops: take it again each frame.
    sLayerChannel* Channel(ChannelId id) {
        const uint32_t slot = id & ((1u << kChannelSlotBits) - 1);
        if (slot == 0 || slot > channels.size()) return nullptr;
        sLayerChannel& channel = channels[slot - 1];
        return channel.used && channel.generation == (id >> kChannelSlotBits) ? &channel : nullptr;
    }
    // Starts sound on a free channel; paused leaves it waiting for SetPaused(false).
    SoundResult PlaySound(cLayerSound* sound, bool paused, ChannelId* out);
    SoundResult ChannelStop(ChannelId channel);
    SoundResult ChannelSetPaused(ChannelId id, bool paused) {
        sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        return channel->paused == paused ? FMOD_OK : ChangePaused(channel, paused);
    }
    SoundResult ChannelGetPaused(ChannelId channel, bool* paused);
    SoundResult ChannelSetVolume(ChannelId id, float volume) {
        sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        channel->SetVolume(volume);
        return FMOD_OK;
    }
    SoundResult ChannelGetVolume(ChannelId channel, float* volume);
    SoundResult ChannelSetFrequency(ChannelId id, float frequency) {
        sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        channel->SetFrequency(frequency);
        return FMOD_OK;
    }
    SoundResult ChannelGetFrequency(ChannelId channel, float* frequency);
    // -1 loops for ever, 0 plays the current pass to its end.
    SoundResult ChannelSetLoopCount(ChannelId channel, int32_t count);
    SoundResult ChannelSetLoopPoints(ChannelId channel, uint32_t start, uint32_t startUnit, uint32_t end,
                                     uint32_t endUnit);
    SoundResult ChannelSetSpeakerMix(ChannelId id, const float levels[8]) {
        sLayerChannel* channel = Channel(id);
        if (!channel || !levels) return FMOD_ERR_INVALID_HANDLE;
        channel->SetSpeakerMix(levels);
        return FMOD_OK;
    }
    SoundResult ChannelSet3DPanLevel(ChannelId id, float level) {
        sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        channel->Set3DPanLevel(level);
        return FMOD_OK;
    }
    SoundResult ChannelIsPlaying(ChannelId id, bool* playing) {
        const sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        if (playing) *playing = !(channel->source && channel->mayEnd) || !SourceStopped(channel->source);
        return FMOD_OK;
    }
    SoundResult ChannelIsVirtual(ChannelId id, bool* isVirtual) {
        const sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        if (isVirtual) *isVirtual = channel->IsVirtual();
        return FMOD_OK;
    }
    SoundResult ChannelGetAudibility(ChannelId channel, float* audibility);
    SoundResult ChannelGetPosition(ChannelId channel, uint32_t* position, uint32_t unit);
    SoundResult ChannelSetPosition(ChannelId channel, uint32_t position, uint32_t unit);
    SoundResult ChannelSetChannelGroup(ChannelId channel, cLayerChannelGroup* group);
    SoundResult ChannelGetChannelGroup(ChannelId channel, cLayerChannelGroup** group);
    SoundResult ChannelSet3DAttributes(ChannelId id, const sSoundVector& position, const sSoundVector& velocity) {
        sLayerChannel* channel = Channel(id);
        if (!channel) return FMOD_ERR_INVALID_HANDLE;
        channel->Set3DAttributes(position, velocity);
        return FMOD_OK;
    }
    SoundResult ChannelSet3DMinMaxDistance(ChannelId channel, float minDistance, float maxDistance);
    SoundResult ChannelGetMode(ChannelId channel, uint32_t* mode);
    SoundResult ChannelSetMode(ChannelId channel, uint32_t mode);
    SoundResult ChannelSetPriority(ChannelId channel, int32_t priority);
    SoundResult GetChannelsPlaying(int32_t* count) const;
    // The OpenAL source of a real channel (0 for a virtual one); for tests and diagnostics.
    uint32_t ChannelSource(ChannelId channel);
    // Pushes what Update queued to OpenAL now (the loopback's render and the device's thread do it
    // by themselves).
    void Flush();

private:
    friend class cLayerSound;
    friend class cLayerDsp;
    friend class cLayerChannelGroup;
    friend class cLayerStream;
    void ReleaseStream(cLayerStream* stream);
    void FeedStreams(double seconds);
    using sChannel = sLayerChannel;
    struct sDevice;
    struct sPush;
    struct sPusher;

    // The pause change of a channel (ChannelSetPaused when it differs).
    SoundResult ChangePaused(sChannel* channel, bool paused);
    bool SourceStopped(uint32_t source) const;
    void FreeChannel(sChannel& channel);
    // Works out the channel's changed gain, pitch and place: sent to OpenAL at once when direct,
    // else queued for the next push. 3-D settings and units are always sent at once.
    void ApplyChannel(sChannel& channel, bool direct);
    void Queue(sChannel& channel, const sPush& push);
    // Hands what this frame queued to the device's thread.
    void HandOff();
    // Works out every used channel's changes and queues them.
    void QueueChanges();
    void StartPusher();
    void StopPusher();
    // The channel's gain from its volume, its groups and their compressors; the groups' pitch too
    // when asked.
    float WantedGain(const sChannel& channel, float* groupPitch = nullptr) const;
    // Moves the gains of the compressors that ride channel gains over seconds.
    void RideCompressors(double seconds);
    // The level a channel brings to the mix by the library's own estimate, before compressors.
    float EstimatedLevel(const sChannel& channel) const;
    void ApplyChannel3D(sChannel& channel, sPush& push);
    // Works out whether the rear lowpass acts (asked for at Init, EFX present, settings that
    // shape) and has every channel send its 3-D settings again.
    void UpdateRearFilter();
    void ApplyChannelDsps(sChannel& channel);
    // The filter and sends of a source playing in group (the master group when null).
    void ApplySourceDsps(uint32_t source, const cLayerChannelGroup* group);
    void ApplyStream(cLayerStream& stream);
    // The units of the whole mix that act on rendered output (loopback only): compressors.
    void ApplyMixUnits(float* frames, int32_t count);
    // The unit's slot with its current parameters; 0 when the unit has no slot or EFX is missing.
    uint32_t PrepareDspSlot(cLayerDsp* dsp);
    // Detaches every source from the unit's slot and deletes its EFX objects.
    void DropDspSlot(cLayerDsp* dsp);
    void DspsChanged() { ++dspVersion; }
    void MarkAllChannels();
    void ReleaseSound(cLayerSound* sound);
    void ReleaseGroup(cLayerChannelGroup* group);
    void ReleaseDsp(cLayerDsp* dsp);
    void RemoveDsp(cLayerDsp* dsp);
    void Account(int64_t bytes);

    std::unique_ptr<sDevice> device;
    std::unique_ptr<sPusher> pusher;
    std::vector<sChannel> channels;
    // One past the highest used channel slot.
    size_t channelsEnd = 0;
    std::vector<std::unique_ptr<cLayerSound>> sounds;
    std::vector<std::unique_ptr<cLayerStream>> streams;
    std::vector<std::unique_ptr<cLayerEvent>> events;
    sSoundFileCallbacks fileCallbacks;
    std::vector<std::unique_ptr<cLayerChannelGroup>> groups;
    std::vector<std::unique_ptr<cLayerDsp>> dsps;
    std::vector<cLayerDsp*> systemDsps;
    cLayerChannelGroup* master = nullptr;
    int32_t outputType = 0;
    int32_t speakerMode = FMOD_SPEAKERMODE_STEREO;
    bool loopback = false;
    int32_t outputRate = 48000;
    // Bumped when a unit, its parameters or the group tree changes; channels re-send their
    // filter and sends when theirs differs.
    uint32_t dspVersion = 1;
    double pendingFrames = 0.0;
    float rolloffScale = 1.0f;
    uint32_t initFlags = 0;
    sSoundAdvancedSettings advanced;
    // The rear lowpass: whether it acts, the level of highs at its maximum, and the direction
    // every spatial source's cone points (the listener's back, in OpenAL's frame). turned is set
    // when the listener turns, and rearTurnPass while QueueChanges sends the new direction.
    bool rearFilter = false;
    bool rearTurned = false;
    bool rearTurnPass = false;
    float rearHighGain = 1.0f;
    sSoundVector rearDirection{0.0f, 0.0f, 1.0f};
    double levelPeak = 0.0;
    double levelSquares = 0.0;
    int64_t levelFrames = 0;
    int64_t memoryCurrent = 0;
    int64_t memoryPeak = 0;
    std::vector<float> scratch;
};

} // namespace platform
