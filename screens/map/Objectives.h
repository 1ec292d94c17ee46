#pragma once
// The objectives overlay of the in-game view (screen 57): a row of numbers, the primary objectives
// and then the secondary ones each counted from 1, coloured by their state, and the text of the
// selected one. Expanded, it is alone on interface layer 3, its input action list (actions 20
// and 14) is action set 3 and the HUD counters are hidden.
#include "core/math/Vector3.h"
#include "screens/Interface.h"

#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiListbox;
class cGuiText;
class MObjective;
class MObjectives;
struct cVector4;

class GIObjectives : public GInterface {
public:
    static constexpr int32_t GIID_OBJECTIVES = 57;
    // Back, toggle and next objective.
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kToggleAction = 200;
    static constexpr int32_t kNextAction = 201;

    // One listed objective and the number it shows.
    struct sEntry {
        const MObjective* objective = nullptr;
        int32_t number = 0;
        bool secondary = false;
    };

    GIObjectives() : GInterface(GIID_OBJECTIVES) {}
    ~GIObjectives() override;

    void Create() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The actions of action set 3 while the overlay is expanded.
    static std::vector<int32_t> ActionList() { return {20, 14}; }

    // The objectives listed: the local party's (null: none).
    void SetSource(MObjectives* objectives);
    // Expands (true) or collapses the overlay; false, changing nothing, while the toggle is
    // disabled. Expanded, the overlay becomes the only screen of interface layer 3; collapsed, the
    // layer is emptied again unless the support manager is showing (it keeps the layer then). The
    // caller sets action set 3 to match: ActionList() when expanded, empty when collapsed and the
    // support manager is not showing.
    bool SetExpanded(bool expand, bool supportManagerShown);
    bool IsExpanded() const { return expanded; }
    // The lower edge of the open overlay's frame (normalised), or -1 while it is not open: the
    // timed hint stands below it.
    float OpenBoxBottom() const;
    // The list from the source: primary objectives, then secondary ones, each in the source's
    // order (a hidden objective only once completed). The selected objective stays selected while
    // it is listed.
    void RebuildList();
    // Selects the objective once; one that is not listed keeps the current selection.
    void RequestObjective(const MObjective* objective) { requested = objective; }
    // The next objective, wrapping to the first.
    void SelectNext();
    // The navigation list: one empty item per listed objective, active while expanded (its own
    // selection bar kept far off the row: the marker shows the selection); null without one.
    cGuiListbox* Listbox() const { return listbox; }

    const std::vector<sEntry>& Entries() const { return entries; }
    int32_t SelectedIndex() const { return selectedIndex; }
    // The colour of a number: green completed, red failed, white otherwise.
    static cVector4 StateColour(int32_t state);
    // The selection marker's alpha: blinking between 0.25 and 1 twice in pi seconds while
    // expanded (t and its start in game seconds), steady when collapsed.
    static float MarkerAlpha(bool expanded, float t, float blinkStart);
    // The text frame under the top piece at top (its size width x height) around lines of text of
    // lineHeight (normalised): the middle piece's place and height, the bottom piece's place (it
    // is anchored at its lower right corner) and the text's place.
    struct sFrame {
        cVector3 middle;
        float middleHeight = 0.0f;
        cVector3 bottom;
        cVector3 text;
    };
    static sFrame FrameLayout(const cVector3& top, float width, float height, float lineHeight, int32_t lines);
    // Where the blink counts from.
    float blinkStart = 0.0f;

    // While set, neither the player's toggle nor SetExpanded changes the overlay.
    bool toggleDisabled = false;

protected:
    void OnShow() override;

private:
    void ApplySelection();
    void LayOutNumbers();
    void LayOutFrame();

    MObjectives* source = nullptr;
    cGuiLayer* root = nullptr;
    cGuiElement* openGroup = nullptr;
    cGuiText* selectedText = nullptr;
    cGuiText* primaryLabel = nullptr;
    cGuiText* secondaryLabel = nullptr;
    cGuiText* numberTemplate = nullptr;
    cGuiListbox* listbox = nullptr;
    cGuiElement* marker = nullptr;
    cGuiElement* frameTop = nullptr;
    cGuiElement* frameMiddle = nullptr;
    cGuiElement* frameBottom = nullptr;
    std::vector<cGuiElement*> numberTexts;
    std::vector<sEntry> entries;
    int32_t selectedIndex = 0;
    bool listBuilt = false;
    const MObjective* current = nullptr;
    const MObjective* requested = nullptr;
    bool expanded = false;
    bool supportShown = false;
};
