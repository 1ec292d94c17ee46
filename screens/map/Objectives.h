#pragma once
// Minimal: the list of the local party's objectives with its numbers, their state colours, the
// selection (stepping, wrapping, a requested objective) and the selected objective's text in
// "GUI_objectives"; it lacks the navigation listbox with its repeat keys, the text frame that grows
// with the text, the selection marker's blink and the HUD counters hidden while it is expanded.
//
// The objectives overlay of the in-game view (screen 57): a row of numbers, the primary objectives
// and then the secondary ones each counted from 1, coloured by their state, and the text of the
// selected one. Expanded, it is alone on interface layer 3 and its input action list (actions 20
// and 14) is action set 3.
#include "screens/Interface.h"

#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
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
    // The list from the source: primary objectives, then secondary ones, each in the source's
    // order (a hidden objective only once completed). The selected objective stays selected while
    // it is listed.
    void RebuildList();
    // Selects the objective once; one that is not listed keeps the current selection.
    void RequestObjective(const MObjective* objective) { requested = objective; }
    // The next objective, wrapping to the first.
    void SelectNext();

    const std::vector<sEntry>& Entries() const { return entries; }
    int32_t SelectedIndex() const { return selectedIndex; }
    // The colour of a number: green completed, red failed, white otherwise.
    static cVector4 StateColour(int32_t state);

    // While set, neither the player's toggle nor SetExpanded changes the overlay.
    bool toggleDisabled = false;

protected:
    void OnShow() override;

private:
    void ApplySelection();
    void LayOutNumbers();

    MObjectives* source = nullptr;
    cGuiLayer* root = nullptr;
    cGuiElement* openGroup = nullptr;
    cGuiText* selectedText = nullptr;
    cGuiText* primaryLabel = nullptr;
    cGuiText* secondaryLabel = nullptr;
    cGuiText* numberTemplate = nullptr;
    cGuiElement* marker = nullptr;
    std::vector<cGuiElement*> numberTexts;
    std::vector<sEntry> entries;
    int32_t selectedIndex = 0;
    bool listBuilt = false;
    const MObjective* current = nullptr;
    const MObjective* requested = nullptr;
    bool expanded = false;
    bool supportShown = false;
};
