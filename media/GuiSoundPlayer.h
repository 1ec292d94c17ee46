#pragma once
// The player of the short interface sounds: focus moves, selections, starts, backs and errors.
// Screens, GUI elements and the game's menu input do not play them themselves: they raise a request,
// and once per frame the player plays the one request of the highest index among those raised. The
// sounds play in the category "InPauseGUI", which the game's pause leaves running.
#include "core/RefCounted.h"
#include "core/Singleton.h"

#include <array>
#include <cstdint>

class cSoundResource;

class cGuiSoundPlayer : public cSingleton<cGuiSoundPlayer> {
public:
    // Requests, by index: 0 the pointer's select (stands in for 1 when no button is held), 1 select,
    // 2 start, 3 back, 4 error, 5 silence for the frame (outranks all).
    static constexpr int32_t kPointerSelect = 0;
    static constexpr int32_t kSelect = 1;
    static constexpr int32_t kStart = 2;
    static constexpr int32_t kBack = 3;
    static constexpr int32_t kError = 4;
    static constexpr int32_t kSilence = 5;
    static constexpr int32_t kSounds = 5;
    static constexpr int32_t kRequests = 6;
    static constexpr const char* kCategory = "InPauseGUI";
    static constexpr const char* kSoundType = "Normal";

    cGuiSoundPlayer();
    ~cGuiSoundPlayer() override;

    // Looks up the category and the five sounds (a sound whose file is missing stays null and plays
    // nothing).
    void Init();
    // The GUI elements' callback: a press raises start, a change of the highlighted item select.
    void OnElementEvent(bool changed, bool pressed);
    // Plays the highest raised request and clears all of them.
    void Update();
    void PlaySound(int32_t index);

    // The sound file of an index 0 to 4.
    static const char* SoundFile(int32_t index);

    std::array<bool, kRequests> request{};

private:
    std::array<cRefPtr<cSoundResource>, kSounds> sound;
    int32_t category = -1;
};

cGuiSoundPlayer* GetGuiSoundPlayer();
// Deletes the player when it exists (the game object's destruction).
void DestroyGuiSoundPlayer();
