#pragma once
// The result codes, mode bits and other values that the sound code stores, compares or passes to the
// sound library (cSoundLibrary). They keep the values of the library the game was designed against.
#include <cstdint>

namespace platform {

using SoundResult = int32_t;

constexpr SoundResult FMOD_OK = 0;
constexpr SoundResult FMOD_ERR_CHANNEL_STOLEN = 11;
constexpr SoundResult FMOD_ERR_FILE_EOF = 22;
constexpr SoundResult FMOD_ERR_FILE_NOTFOUND = 23;
constexpr SoundResult FMOD_ERR_INVALID_HANDLE = 36;
constexpr SoundResult FMOD_ERR_MEMORY = 43;
// Our own: a file that is not a valid bank, or an argument outside what the call accepts.
constexpr SoundResult kSoundErrBadData = 19;
constexpr SoundResult kSoundErrBadArgument = 37;

// Mode bits of sounds and channels.
constexpr uint32_t FMOD_LOOP_OFF = 0x1;
constexpr uint32_t FMOD_LOOP_NORMAL = 0x2;
constexpr uint32_t FMOD_2D = 0x8;
constexpr uint32_t FMOD_3D = 0x10;
constexpr uint32_t FMOD_SOFTWARE = 0x40;
constexpr uint32_t FMOD_CREATESTREAM = 0x80;
constexpr uint32_t FMOD_CREATESAMPLE = 0x100;
constexpr uint32_t FMOD_CREATECOMPRESSEDSAMPLE = 0x200;
constexpr uint32_t FMOD_OPENMEMORY = 0x800;
constexpr uint32_t FMOD_NONBLOCKING = 0x10000;
constexpr uint32_t FMOD_3D_LOGROLLOFF = 0x100000;
constexpr uint32_t FMOD_3D_LINEARROLLOFF = 0x200000;
constexpr uint32_t kRolloffMask = FMOD_3D_LOGROLLOFF | FMOD_3D_LINEARROLLOFF;
constexpr uint32_t kSampleKindMask = FMOD_CREATESAMPLE | FMOD_CREATECOMPRESSEDSAMPLE;

// Speaker modes, as the sound system numbers its layouts.
constexpr int32_t FMOD_SPEAKERMODE_MONO = 1;
constexpr int32_t FMOD_SPEAKERMODE_STEREO = 2;
constexpr int32_t FMOD_SPEAKERMODE_QUAD = 3;
constexpr int32_t FMOD_SPEAKERMODE_SURROUND = 4;
constexpr int32_t FMOD_SPEAKERMODE_5POINT1 = 5;
constexpr int32_t FMOD_SPEAKERMODE_7POINT1 = 6;
constexpr int32_t FMOD_SPEAKERMODE_SRS5_1_MATRIX = 7;

// Output types: the no-sound output renders nothing audible.
constexpr int32_t FMOD_OUTPUTTYPE_NOSOUND = 2;

// Initialisation flag: software head-related transfer functions.
constexpr uint32_t FMOD_INIT_SOFTWARE_HRTF = 16;

// Time units of positions and lengths.
constexpr uint32_t FMOD_TIMEUNIT_MS = 0x1;
constexpr uint32_t FMOD_TIMEUNIT_PCM = 0x2;
constexpr uint32_t FMOD_TIMEUNIT_PCMBYTES = 0x4;
constexpr uint32_t FMOD_TIMEUNIT_RAWBYTES = 0x8;

// DSP unit types.
constexpr int32_t FMOD_DSP_TYPE_LOWPASS = 3;
constexpr int32_t FMOD_DSP_TYPE_DISTORTION = 8;
constexpr int32_t FMOD_DSP_TYPE_COMPRESSOR = 17;
constexpr int32_t FMOD_DSP_TYPE_SFXREVERB = 18;
constexpr int32_t FMOD_DSP_TYPE_LOWPASS_SIMPLE = 19;

// The state flag of a playing event.
constexpr uint32_t FMOD_EVENT_STATE_PLAYING = 8;

} // namespace platform
