#pragma once
// The warnings panel of the unit interfaces (screen 80). It shows at most one pulsing warning of
// the controlled unit with its own looping sound (a stalling squadron, a submarine short of air, a
// ship in shallow water, a unit outside the play area) and, while it exists, the warning manager's
// hit texts.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "screens/Interface.h"
#include "world/WarningDisplay.h"

#include <array>
#include <cstddef>
#include <vector>

class SEntity;
class cGuiElement;
class cGuiLayer;
class cSoundResource;

class GIWarnings : public GInterface, public cHitTextDisplay {
public:
    static constexpr int32_t GIID_WARNINGS = 80;
    // The hint that a shown stall warning asks for.
    static constexpr const char* kStallHint = "Advanced_Hint_Stall";
    static constexpr size_t kKept = 64;
    // The warnings by index; the index is the priority, 0 highest.
    static constexpr int32_t kStall = 0;
    static constexpr int32_t kOxygen = 1;
    static constexpr int32_t kShallowWater = 2;
    static constexpr int32_t kExitZone = 3;
    static constexpr int32_t kWarnings = 4;
    static const char* const kTextKeys[kWarnings];
    static const char* const kSoundFiles[kWarnings];

    struct HitText {
        cString key;
        std::array<float, 4> colour{};
        int32_t iconFrame = 0;
    };

    // Finds the four warning sounds (when a sound container exists).
    GIWarnings();
    ~GIWarnings() override;

    // Shows the localised text of the key in the second line with the colour and the icon frame.
    void ShowHitText(const cString& key, const float colour[4], int32_t iconFrame) override {
        if (hitTexts.size() >= kKept) hitTexts.erase(hitTexts.begin());
        hitTexts.push_back({key, {colour[0], colour[1], colour[2], colour[3]}, iconFrame});
        hitTextShown = true;
    }
    void HideHitText() override { hitTextShown = false; }

    const std::vector<HitText>& HitTexts() const { return hitTexts; }
    bool HitTextShown() const { return hitTextShown; }

    // Watches the controlled unit: the warnings it shows this frame, then Step.
    void Update(float time) override;
    // Loads "GUI_Warning" and finds its three lines (once; the view does, the screen is its own and
    // not in the screen pass).
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    cGuiLayer* Root() const { return root; }
    // Which warnings the unit shows now: a squadron whose leading plane stalls, a submerged
    // submarine with less than a fifth of its air, a unit outside the play area (margin 0).
    static std::array<bool, kWarnings> Conditions(SEntity* unit);
    // One frame with the unit's conditions: renewed warnings stay up for 1 s, a change of the
    // controlled unit drops them all, and only the highest-priority live one is shown.
    void Step(float frameTime, const SEntity* controlled, const std::array<bool, kWarnings>& conditions);

    // The wait notice (the plane waiting and spawn screens).
    void ShowWait();
    void HideWait();
    // The coloured one-line message with its two icons; its user hides it.
    void ShowMessage(const cString& text, const float colour[4], int32_t iconFrame);
    // Keeps the three lines below the height given (a hint box's bottom) and a small gap, each
    // moved down by as much; a negative height puts them back at their places.
    void KeepBelow(float top);
    // The first line's top on screen.
    float FirstLineTop() const;
    // The plain text line; its users show and hide it.
    void SetWarningText(const cString& text);

    // The warning shown by the last step, -1 for none.
    int32_t ShownWarning() const { return shownWarning; }
    bool IsActive(int32_t index) const { return active[static_cast<size_t>(index)]; }
    bool IsWaitShown() const { return waitShown; }
    // The first line (a warning or the wait notice): whether it is up, its text key and its alpha.
    bool IsFirstGroupShown() const { return firstGroupShown; }
    const cString& WarningText() const { return warningText; }
    float WarningAlpha() const { return warningAlpha; }
    bool IsMessageShown() const { return messageShown; }
    const cString& MessageText() const { return messageText; }
    const cString& PlainText() const { return plainText; }
    // The running warning sound of an index, or null.
    cSoundObject* PlayingSound(int32_t index) const { return playing[static_cast<size_t>(index)].Get(); }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void ShowWarning(int32_t index);
    void PlayWarningSound(int32_t index);
    void StopSound(int32_t index);
    // Writes the first line's state to its elements.
    void ShowFirstLine();

    std::vector<HitText> hitTexts;
    bool hitTextShown = false;

    std::array<float, kWarnings> timers{};
    std::array<float, kWarnings> phases{};
    std::array<bool, kWarnings> active{};
    bool waitShown = false;
    std::array<cRefPtr<cSoundResource>, kWarnings> sounds;
    std::array<cRefPtr<cSoundObject>, kWarnings> playing;
    // The sound category of the panel, looked up once (-2: not yet).
    int32_t category = -2;
    const SEntity* lastControlledUnit = nullptr;
    float frameTime = 0.0f;
    int32_t shownWarning = -1;

    bool firstGroupShown = false;
    cString warningText;
    float warningAlpha = 1.0f;
    bool messageShown = false;
    cString messageText;
    std::array<float, 4> messageColour{};
    int32_t messageIconFrame = 0;
    cString plainText;

    cGuiLayer* root = nullptr;
    cGuiElement* firstGroup = nullptr;
    cGuiElement* secondGroup = nullptr;
    cGuiElement* thirdGroup = nullptr;
    cGuiElement* warningTextElement = nullptr;
    cGuiElement* warningIcon1 = nullptr;
    cGuiElement* warningIcon2 = nullptr;
    cGuiElement* thirdText = nullptr;
    // The three lines' heights as laid out, and the layout's root height.
    std::array<float, 3> lineHomes{};
    float rootTop = 0.0f;
};
