#pragma once
// The controller layout screen (screen 14, the options view's interface 13): pictures of the
// controller's use for planes, ships and submarines, one page group each, chosen in a list. The
// options screen hands it the stick and inversion values; with the sticks swapped, the labels of
// the two sticks change places. The labels are taken from the layout once, when it is built.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/options/OptionsHost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cGuiLayer;

class GIControlLayout : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    enum : int32_t { kPlanePage = 0, kShipPage = 1, kSubmarinePage = 2, kPageCount = 3 };
    static constexpr int32_t kLabelCount = 18;
    static constexpr int32_t kBackAction = 75;

    GIControlLayout() : GInterface(GIID_CONTROLLAYOUT) {}
    ~GIControlLayout() override;

    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Where back leads (the options view selects the options, interface 12).
    void SetBackHandler(std::function<void()> handler) { back = std::move(handler); }
    // Whether the screen counts as shown over a paused game; by default the game flow's pause.
    void SetPaused(bool value) { pausedOverride = value ? 1 : 0; }

    // swapSticks, invertCameraY, invertPlaneY, rumbleOff; taken back once.
    void SetControlValues(const cOptionsHost::ControlValues& values);
    bool TakeControlValues(cOptionsHost::ControlValues& out);

    // The label's place: stick s (0 left, 1 right), page group g, label l (0 vertical, 1
    // horizontal, 2 click).
    static int32_t LabelIndex(int32_t stick, int32_t group, int32_t label) { return 9 * stick + 3 * group + label; }
    static const char* LabelName(int32_t stick, int32_t label);
    // The label texts the layout gave, kept for the process. Plain strings: the engine's strings
    // live in the memory manager's pools, which a process may end and make again (each test does)
    // while these stay.
    static std::array<std::string, kLabelCount> labels;
    // The page shown: 0 plane, 1 ship (the first show), 2 submarine.
    static int32_t selectedPage;

    cGuiElement* PageGroup(int32_t page) const { return groups[static_cast<size_t>(page)]; }
    cGuiListbox* PageList() const { return pageList; }

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    bool Paused() const;
    void ShowPage(int32_t page);

    cGuiLayer* listRoot = nullptr;
    cGuiLayer* pageRoot = nullptr;
    cGuiListbox* pageList = nullptr;
    std::array<cGuiElement*, kPageCount> groups{};
    cOptionsHost::ControlValues values{};
    bool valuesPending = false;
    int32_t pausedOverride = -1;
    std::function<void()> back;
};
