#pragma once
// The counters screen of the in-game view: a hit-point display of chosen units and numbered score
// displays, each addressed to a player slot, and the countdown line. The host (or a single game)
// builds the MT_COUNTER messages; the slot's own machine applies them. Its layout "GUI_counters"
// draws the shown items at their places.
#include "core/String.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class MCounterMsg;
class SEntity;
class cGuiElement;
class cGuiLayer;

class GICounters : public GInterface {
public:
    // The last score display number and the first entity id that a message can carry.
    static constexpr int32_t kMaxCounter = 255;
    static constexpr int32_t kEntityIdLimit = 4096;

    struct ScoreDisplay {
        cString title;
        cString text;
        bool hasValues = false;
        int32_t value1 = 0;
        int32_t value2 = 0;
    };

    GICounters() : GInterface(kNoId) {}
    ~GICounters() override;
    // The rows of the hit-point display and the score displays the layout holds.
    static constexpr size_t kHitPointRows = 8;
    static constexpr size_t kScoreGroups = 4;

    // The screen of the running scene's in-game view, made on the first request; null without a
    // running scene.
    static GICounters* Get();

    // --- Senders: each builds its MT_COUNTER and hands it to the session, which applies it here
    // for the local slot and sends it to another slot's machine. A slot outside 0..7, a counter
    // outside 0..255 or a unit whose id does not fit the message's 12 bits is refused (false).
    static bool DisplayUnitHP(int32_t slot, const std::vector<SEntity*>& units, const cString& title);
    static bool HideUnitHP(int32_t slot);
    // Values only when extended (each 0..7 on the wire).
    static bool DisplayScores(int32_t counter, int32_t slot, const cString& title, const cString& text, bool extended,
                              int32_t value1, int32_t value2);
    static bool HideScoreDisplay(int32_t counter, int32_t slot);

    // Shows or hides the display the message names.
    void ApplyCounter(const MCounterMsg& message);

    // The timer's time and its format: 0 at 3600 s and more, 1 at 60 s and more, else 2. The
    // format chosen here stays while the time runs down.
    void SetTimer(float seconds);
    static int32_t TimerFormat(float seconds);
    // Runs the timer down by the frame time: at or below 0 the countdown line is hidden, else it
    // shows the whole seconds left as hours, minutes and seconds ("%02d:%02d:%02d"), minutes and
    // seconds ("%02d:%02d") or seconds ("%02d") by the format.
    void UpdateTimer(float time);
    static cString TimerText(int32_t seconds, int32_t format);
    // Runs the timer down, lays the items out and draws them.
    void Update(float time) override;

    // The countdown line of a mission's countdown: its label (a text key), and the time left as
    // the countdown reports it each frame.
    void ShowCountdown(const cString& label);
    void HideCountdown();
    void SetCountdownLeft(float seconds);
    bool countdownShown = false;
    cString countdownLabel;
    float countdownLeft = 0.0f;
    // The countdown line's time: the counter timer's while it runs, else the countdown's whole
    // seconds left (rounded up) in the format of their length.
    cString CountdownTimeText() const;

    // Loads the layout and finds its elements (without a GUI the screen keeps its state only).
    void BuildGui() override;
    // Shows the items' groups at their places with their texts; hides the rest.
    void Draw();

    // --- The drawn items: one for each shown display, at its place across the screen (0 the left
    // edge, 1 the right). An item is visible unless one of the two hidings marked it.
    enum class ItemKind : uint8_t { kHitPoints, kScore, kCountdown };
    struct Item {
        ItemKind kind = ItemKind::kHitPoints;
        int32_t counter = 0; // a score display's number
        float x = 0.0f;
        bool coveredMark = false; // hidden under the power-up display or the support manager
        bool mapMark = false;     // hidden while the map is shown
        bool overlayMark = false; // hidden while the objectives overlay is expanded
        bool Visible() const { return !coveredMark && !mapMark && !overlayMark; }
    };
    // The hit-point display stands at the left, the score displays at the right, the countdown
    // line in the middle; the map's filter panel and popups cover the right part from kMapCoveredX.
    static constexpr float kHitPointsX = 0.03f;
    static constexpr float kScoresX = 0.75f;
    static constexpr float kCountdownX = 0.45f;
    static constexpr float kMapCoveredX = 0.5f;
    // The overlays cover the left part up to this limit (the 4:3 layout's panels reach further).
    static constexpr float kCoveredLimitWide = 0.2f;
    static constexpr float kCoveredLimitNarrow = 0.35f;
    static constexpr float kCoveredFrom = -900.0f;

    // Lays the items of the shown displays out again, keeping the marks of those that stay; while
    // the map is shown the items in the right part are hidden and marked.
    void Layout(bool mapShown);
    void Layout();
    // While the power-up display or the support manager is shown, hides every visible item whose x
    // lies between kCoveredFrom and the layout's limit, and marks it.
    void HideCoveredCounters(bool overlayShown, bool narrowLayout = false);
    // Shows again the items HideCoveredCounters hid.
    void RestoreHidden();
    // Shows again the items hidden while the map was shown.
    void RestoreHiddenCounters();
    // The expanded objectives overlay hides every visible item and marks it; collapsing shows the
    // marked ones again.
    void HideAllCounters();
    void ShowHiddenCounters();
    const std::vector<Item>& Items() const { return items; }
    const Item* FindItem(ItemKind kind, int32_t counter = 0) const;

    // The hit-point display: shown, its units' ids and its title.
    bool unitDisplayShown = false;
    std::vector<uint16_t> unitIds;
    cString unitTitle;
    // The shown score displays by counter number.
    std::map<int32_t, ScoreDisplay> scores;
    float timerTime = 0.0f;
    int32_t timerFormat = 2;
    bool timerShown = false;
    cString timerText;

private:
    std::vector<Item> items;
    cGuiLayer* root = nullptr;
    cGuiElement* countdownGroup = nullptr;
    cGuiElement* hitPointGroup = nullptr;
    std::array<cGuiElement*, kScoreGroups> scoreGroups{};
};
