#include "screens/hud/SubAlt.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "screens/hud/AngleUnits.h"
#include "screens/hud/ShipGauges.h"
#include "units/PlayerUnit.h"
#include "units/naval/Submarine.h"
#include "world/entity/Entity.h"

namespace {

void Rotate(cGuiElement* element, float degrees) {
    if (element) element->SetRotate(degrees * angle_units::kDegrees);
}

} // namespace

GISubAlt::~GISubAlt() {
    cGuiManager* gui = cGuiManager::Instance();
    if (root && gui && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GISubAlt::Create() {
    GInterface::Create();
    BuildGui();
    warningFalling = false;
    warningAlpha = 0.0f;
    // The layouts come up visible; they show with the screen.
    ApplyShownState();
}

void GISubAlt::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen("GUI_sub", true, false);
    if (!root) return;
    // The layout spells the ordered depth's needle "depht".
    destArrow = root->FindChild("sub_depht_arrow_dest_Icon");
    depthArrow = root->FindChild("sub_depth_arrow_Icon");
    airArrow = root->FindChild("sub_air_arrow_Icon");
    airWarning = root->FindChild("sub_air_warning_Icon");
}

void GISubAlt::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GISubAlt::Update(float /*dt*/) {
    SEntity* unit = GetControlledEntity();
    if (!unit || !unit->IsType(EntityType::kSubmarine)) return;
    auto* sub = dynamic_cast<MSubmarine*>(unit);
    if (!sub) return;
    sReading reading;
    for (size_t i = 0; i < reading.levels.size(); ++i)
        reading.levels[i] = sub->depthHeights[i];
    reading.orderedLevel = sub->GetDepthLevel();
    reading.height = sub->GetWorldMatrix().Translation().y;
    reading.air = sub->air;
    ShowReading(reading);
}

void GISubAlt::ShowReading(const sReading& reading) {
    if (reading.air < 0.2f) {
        warningShown = true;
        // A blink of 0.02 a frame between 0 and 0.6.
        warningAlpha += warningFalling ? -0.02f : 0.02f;
        if (warningAlpha <= 0.0f) warningFalling = false;
        if (warningAlpha >= 0.6f) warningFalling = true;
        if (airWarning) {
            airWarning->SetVisible(true);
            airWarning->SetAlpha(warningAlpha);
        }
    } else if (warningShown) {
        warningShown = false;
        warningAlpha = 0.0f;
        warningFalling = false;
        if (airWarning) {
            airWarning->SetAlpha(0.0f);
            airWarning->SetVisible(false);
        }
    }
    destAngle = ship_gauges::DepthDialAngle(static_cast<float>(reading.orderedLevel));
    depthAngle = ship_gauges::DepthDialAngle(ship_gauges::DepthLevelAt(reading.height, reading.levels));
    airAngle = ship_gauges::AirNeedleAngle(reading.air);
    Rotate(destArrow, destAngle);
    Rotate(depthArrow, depthAngle);
    Rotate(airArrow, airAngle);
}
