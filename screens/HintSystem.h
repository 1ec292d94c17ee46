#pragma once
// The hint panel (screen 52): draws the hint that the hint system chose, in one of two styles of
// the layout "GUI_hints". A normal hint is a small box that closes when its time is over; a
// pausing hint is a larger box with a title and the confirming key, which in single play holds
// the game paused until action 74 is released (the basic tutorials then show their next hint).
// Both boxes grow from half size to full size in 0.15 s.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;

class GIHintSystem : public GInterface {
public:
    static constexpr int32_t kConfirmAction = 74;
    static constexpr int32_t kAnyKeyAction = 255;
    static constexpr int32_t kInputRequester = 27;
    static constexpr float kOpenTime = 0.15f;
    // The room between the end of a timed hint's text and its frame's right edge.
    static constexpr float kNormalTextRightMargin = 0.02f;
    static const char* const kSoundFiles[2];

    GIHintSystem();
    ~GIHintSystem() override;

    bool ManagesOwnVisibility() const override { return true; }
    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // time: -1 twice the text's reading time, 0 until hidden, n seconds otherwise.
    void ShowHintPanel(bool pausing, const cString& text, const cString& title, int32_t time);
    // Closes whatever hint is up (a pausing one gives the game back).
    void HideHint();
    // The other screens are moved aside for a hint that holds the game.
    bool HoldsScreensAside() const { return reducedInterface; }
    // Closes a pausing hint as confirmed and continues its tutorial chain. A key's confirm clears
    // the confirm and any-key actions so that the key does not act again; an automated run's
    // confirm pressed no key and leaves them to the screens that read them.
    void Dismiss(bool byKey = true);
    void PlayHintSound(int32_t index);
    // The tutorial hint shown when id is confirmed (compared without case); null at a chain's end.
    static const char* NextInChain(const cString& id);

    // Where the timed hint's box ends on screen (a height from the top, 0 to 1), or -1 while it is
    // not up: the warnings panel keeps its lines below it.
    float NormalBoxBottom() const;

    // The display time left in whole seconds.
    int32_t GetRemainingTime() const { return static_cast<int32_t>(remaining); }

    bool pausing = false;
    bool staysOpen = false;
    float remaining = 0.0f;
    float openTime = kOpenTime;
    float openProgress = 0.0f;
    std::array<float, 2> pauseFrameSize{0.0f, 0.0f};
    std::array<float, 2> normalFrameSize{0.0f, 0.0f};
    std::array<float, 3> normalTextHome{0.0f, 0.0f, 0.0f};
    // The timed box's layout height on the screen; it stands lower while the objectives are open
    // in the same corner.
    float normalGroupHomeY = 0.0f;
    // Puts the timed box at its layout place, or just below top when that lies lower (a negative
    // top: at its place).
    void KeepBelow(float top);
    // The other screens are out of the way of a pausing hint (moved aside by SetReducedInterface).
    bool reducedInterface = false;
    // What the panel shows, kept also without a GUI: the style's group, its texts and the icon.
    bool pauseGroupShown = false;
    bool normalGroupShown = false;
    bool normalIconShown = false;
    cString shownText;
    cString shownTitle;
    cString buttonKey;
    // The frame's size as last set.
    std::array<float, 2> frameSize{0.0f, 0.0f};
    // The game was paused by the hint (single play).
    bool pausedGame = false;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    // The game object's share: the pause and the other screens.
    void SetGamePause(bool pause);
    void SetReducedInterface(bool on);
    void ContinueChain();
    void SizeFrame(float share);
    float ReadingTime(const cGuiElement* text, const cString& key) const;

    std::array<cRefPtr<cSoundResource>, 2> hintSounds;
    std::array<cRefPtr<cSoundObject>, 2> playingSounds;
    cGuiElement* root = nullptr;
    cGuiElement* pauseGroup = nullptr;
    cGuiElement* normalGroup = nullptr;
    cGuiElement* pauseTitle = nullptr;
    cGuiElement* pauseText = nullptr;
    cGuiElement* buttonText = nullptr;
    cGuiElement* pauseIcon1 = nullptr;
    cGuiElement* pauseIcon2 = nullptr;
    cGuiElement* pauseFrame = nullptr;
    cGuiElement* normalText = nullptr;
    cGuiElement* normalIcon = nullptr;
    cGuiElement* normalFrame = nullptr;
};
