#include "screens/hud/GunSight.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "screens/TypedChildLookup.h"

namespace {

void ShowLine(cGuiLayer* layer, const char* name, const std::string& key) {
    cGuiText* text = typed_child::FindIn<cGuiText>(layer, name);
    if (!text) return;
    text->SetVisible(!key.empty());
    if (!key.empty() && key != text->GetTextKey().CStr()) text->SetText(cString(key.c_str()), true);
}

void ShowIcons(cGuiLayer* layer, const char* const* names, int32_t count, bool visible) {
    for (int32_t i = 0; i < count; ++i)
        if (cGuiIcon* icon = typed_child::FindIn<cGuiIcon>(layer, names[i])) icon->SetVisible(visible);
}

constexpr const char* kCross[] = {"gc_cross_left_Icon", "gc_cross_right_Icon", "gc_cross_top_Icon",
                                  "gc_cross_bottom_Icon"};
constexpr const char* kHit[] = {"gc_hit_1_Icon", "gc_hit_2_Icon", "gc_hit_3_Icon", "gc_hit_4_Icon"};
constexpr const char* kKill[] = {"gc_kill_1_Icon", "gc_kill_2_Icon", "gc_kill_3_Icon", "gc_kill_4_Icon"};

} // namespace

cGuiLayer* cGunSight::Layer() {
    if (!layer)
        if (cGuiManager* gui = cGuiManager::Instance()) layer = gui->GetScreen("GUI_guncontrol", true, false);
    return layer;
}

void cGunSight::Show(const sView& view) {
    cGuiLayer* l = Layer();
    if (!l) return;
    if (!shown) l->SetVisible(true);
    shown = true;
    ShowIcons(l, kCross, 4, view.crosshair);
    ShowIcons(l, kHit, 4, view.mark == 1);
    ShowIcons(l, kKill, 4, view.mark == 2);
    ShowLine(l, "gc_weapon_Text", view.weapon);
    ShowLine(l, "gc_range_Text", view.range);
    ShowLine(l, "gc_target_Text", view.target);
    ShowLine(l, "gc_message_Text", view.message);
}

cGunSight::~cGunSight() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && LoadedLayer()) gui->DeleteElement(layer);
}

cGuiLayer* cGunSight::LoadedLayer() const {
    // The manager may have gone first at shut-down; then the layer went with it.
    const cGuiManager* gui = cGuiManager::Instance();
    return gui && layer && gui->FindLayer("GUI_guncontrol") == layer ? layer : nullptr;
}

void cGunSight::Hide() {
    if (!shown) return;
    shown = false;
    if (cGuiLayer* l = LoadedLayer()) l->SetVisible(false);
}
