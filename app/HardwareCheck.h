#pragma once
// The hardware check's parts: the stored description of the machine in the settings store (the
// values the installer wrote and the check refreshes), the localised texts of the change message,
// the language of the defaults read from "options.txt" in the current folder, and the message
// that lists what changed. cSkeletonAppTessmark::CheckHardwareChange puts them together.
#include "app/HardwareInfo.h"
#include "platform/settings/SettingsStore.h"

#include <cstdint>
#include <string>

class MOptions;

// The texts of the hardware message table, by number.
enum eHardwareText : int32_t {
    kTextAlreadyRunning = 0,
    kTextError = 1,
    kTextAdapterChanged = 2,
    kTextSoundChanged = 3,
    kTextCpuChanged = 4,
    kTextMemoryChanged = 5,
    kTextCaption = 6,
    kTextQuestion = 7,
    kTextBelowMinimum = 8,
    kHardwareTextCount = 9,
};

constexpr uint32_t kEnglishLanguageId = 1033;
// The stored sound device is read up to this many bytes (a 1,024-byte buffer with its zero).
constexpr size_t kMaxStoredText = 1023;
// Each formatted part of the message, and the message, is cut to this many bytes.
constexpr size_t kMaxMessageLength = 4095;

// The language id named by the word after the first "Language" (letter case counts) of the file:
// by its first letter, lower-cased, d 1031, e 1033, f 1036, i 1040, p 1045, r 1049; 1033 for any
// other letter, a file without the word or no file. Only the first 64 KB are read.
uint32_t ReadLanguageLcid(const char* path = "options.txt");
// The row of the message table: 1036 French 1, 1031 German 2, 1040 Italian 3, 1045 Polish 4,
// 1049 Russian 5, any other English 0.
int32_t GetLanguageIndex(uint32_t languageId);
// Text number text (0 to kHardwareTextCount - 1) of the language, as UTF-8; "" for another number.
const char* GetLocalizedHardwareMessage(uint32_t languageId, int32_t text);

// The stored-hardware key of the settings store. Failures are answered, and the check ignores them.
bool WriteHardwareValue(const char* name, const platform::sSettingValue& value);
// False when the value is missing or of another type than expectedType.
bool ReadHardwareValue(const char* name, uint32_t expectedType, platform::sSettingValue& value);
// Numbers are kept as 64-bit values of which the low 32 bits count.
bool WriteHardwareNumber(const char* name, uint32_t value);
bool ReadHardwareNumber(const char* name, uint32_t& value);
bool WriteHardwareText(const char* name, const std::string& text);
// Cut to kMaxStoredText bytes.
bool ReadHardwareText(const char* name, std::string& text);
bool DeleteHardwareKey();

// The stored description: "MemSize" (MB), "CPUSpeed" (MHz), "GPUDeviceID" (the adapter's table
// row id) and "SoundDevice".
struct sStoredHardware {
    uint32_t memSize = 0;
    uint32_t cpuSpeed = 0;
    uint32_t gpuDeviceId = 0;
    std::string soundDevice;
};
// False unless all four values are present.
bool ReadStoredHardware(sStoredHardware& stored);
// Writes the detected machine in the order MemSize, CPUSpeed, GPUDeviceID, SoundDevice.
void StoreHardware(const cHardwareInfo& detected);

// The message of what differs between stored and detected, in the language: the parts adapter,
// sound (compared without case), processor and memory, each only when it differs, then a blank
// line and the question. Empty when nothing differs.
std::string BuildHardwareChangeMessage(const sStoredHardware& stored, const cHardwareInfo& detected,
                                       uint32_t languageId);

// Carries the accepted defaults of a tier into the options read from the user's "options.txt":
// the settings the options know, each held to what the device offers (a resolution or
// multisample type it does not list keeps the current one; the shader model is not raised).
void ApplyHardwareDefaults(const cHardwareInfo::sDefaultSettings& defaults, MOptions& options);
