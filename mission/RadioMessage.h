#pragma once
// One radio message of a scene: its text, its subtitle lines and its voice, which resolves to a
// sound bank per voice slot or to a streamed file.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundResource.h"

#include <array>
#include <cstdint>
#include <vector>

class cScriptValue;

// The voice slots: 0 streamed dialogues, 1 the first party's voices, 2 the second party's, 3 the
// rest. A slot's folder has "LANGUAGE" replaced by the voice folder name.
constexpr int32_t kVoiceSlotCount = 4;
using VoiceSlotFlags = std::array<bool, kVoiceSlotCount>;
extern const char* const kVoiceSlotFolders[kVoiceSlotCount];

// Party 0 speaks in slot 1, party 1 in slot 2, anyone else in slot 3.
int32_t VoiceSlotForParty(int32_t party);

struct RadioSubtitleLine {
    // A leading number and "^" name the dialogue character whose picture the screen shows.
    cString text;
    // The script function called when the line ends; empty for none.
    cString endScript;
    // Seconds after the message's start; an end of 0 lasts until the voice ends.
    float start = 0.0f;
    float end = 0.0f;
    bool alwaysShow = false;
};

class RadioMessage {
public:
    // Reads one message table. voiceFolder replaces "LANGUAGE" in the slot folders and follows
    // "tutorials" in a tutorial voice.
    void Read(const cScriptValue& table, const VoiceSlotFlags& slots, const cString& voiceFolder);
    // An unloaded map's message keeps its record: its text says so and it has no voice.
    void MarkUnloaded();

    cString text;
    // 0 with a voice, -1 without.
    int32_t voiceState = -1;
    cString voice;
    // No enabled slot held a bank for the voice at the last read.
    bool needsStream = false;
    cString streamPath;
    std::array<cRefPtr<cSoundResource>, kVoiceSlotCount> banks;
    std::vector<RadioSubtitleLine> lines;
};
