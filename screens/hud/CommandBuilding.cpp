#include "screens/hud/CommandBuilding.h"

#include "core/classes/Root.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "screens/ScreenTable.h"
#include "units/buildings/CommandBuilding.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <cmath>
#include <string>

namespace {

// The receiver of the buildings' requests: the screen registered under its id, if any.
void PassRefreshRequest(const SEntity& building) {
    const cScreenTable* table = cScreenTable::Instance();
    GInterface* registered = table ? table->Get(GICommandBuilding::GIID_COMMANDBUILDING) : nullptr;
    if (auto* screen = dynamic_cast<GICommandBuilding*>(registered)) screen->RequestRefresh(building);
}

cGuiElement* FindInTree(cGuiElement* element, const char* name) {
    if (!element) return nullptr;
    for (cGuiElement* child : element->Children()) {
        if (child->GetName().EqualsNoCase(name)) return child;
        if (cGuiElement* found = FindInTree(child, name)) return found;
    }
    return nullptr;
}

void SetLine(cGuiText* line, const cString& key) {
    if (line) line->SetText(key, true);
}

int32_t LocalParty() {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : Party::kAllied;
}

} // namespace

GICommandBuilding::~GICommandBuilding() {
    SetCommandBuildingScreenHook(nullptr);
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GICommandBuilding::Create() {
    GInterface::Create();
    SetCommandBuildingScreenHook(&PassRefreshRequest);
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_commandbuilding", true, false);
    titleLine = ClassCast<cGuiText>(FindInTree(root, "Title_Text"));
    levelLine = ClassCast<cGuiText>(FindInTree(root, "Level_Text"));
    installationsLine = ClassCast<cGuiText>(FindInTree(root, "Installations_Text"));
    holderLine = ClassCast<cGuiText>(FindInTree(root, "Holder_Text"));
    if (root) root->SetVisible(false);
}

void GICommandBuilding::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GICommandBuilding::SetBuilding(SEntity* unit) {
    SEntity* kept = unit && unit->IsType(EntityType::kCommandBuilding) ? unit : nullptr;
    if (kept == Building()) return;
    building = kept ? std::make_unique<cClearingEntityLink>(kept) : nullptr;
    compared.store(kept);
    refreshPending.store(false);
    shown = {};
}

void GICommandBuilding::RequestRefresh(const SEntity& asking) {
    if (compared.load() == &asking) refreshPending.store(true);
}

GICommandBuilding::sLines GICommandBuilding::LinesFor(const MCommandBuilding& shownBuilding, int32_t localParty) {
    sLines lines;
    lines.level = cString(("ingame.cb_level|. " + std::to_string(shownBuilding.level) + " / " +
                           std::to_string(MCommandBuilding::kMaxLevel))
                              .c_str());
    int32_t standing = 0;
    for (const MInferiorRecord& record : shownBuilding.Inferiors())
        if (record.Entity()) ++standing;
    lines.installations = cString(("ingame.cb_installations|. " + std::to_string(standing) + " / " +
                                   std::to_string(shownBuilding.Inferiors().size()))
                                      .c_str());
    if (shownBuilding.party == Party::kNeutral) {
        const float fraction = std::fmin(std::fmax(shownBuilding.GetCaptureFraction(), 0.0f), 1.0f);
        const int32_t percent = static_cast<int32_t>(std::floor(fraction * 100.0f));
        lines.holder = cString(("ingame.cb_neutral|. " + std::to_string(percent) + "%").c_str());
    } else {
        lines.holder = cString(shownBuilding.party == localParty ? "ingame.cb_ours" : "ingame.cb_theirs");
    }
    return lines;
}

void GICommandBuilding::OnShow() {
    if (auto* shownBuilding = dynamic_cast<MCommandBuilding*>(Building())) Refresh(*shownBuilding);
}

void GICommandBuilding::Refresh(MCommandBuilding& shownBuilding) {
    const sLines lines = LinesFor(shownBuilding, LocalParty());
    if (titleLine) titleLine->SetTextWithWidth(cString(shownBuilding.GetGuiName()), -1.0f, true);
    if (!lines.level.EqualsNoCaseStr(shown.level)) SetLine(levelLine, lines.level);
    if (!lines.installations.EqualsNoCaseStr(shown.installations)) SetLine(installationsLine, lines.installations);
    if (!lines.holder.EqualsNoCaseStr(shown.holder)) SetLine(holderLine, lines.holder);
    shown = lines;
}

void GICommandBuilding::Update(float /*time*/) {
    const bool requested = refreshPending.exchange(false);
    if (!IsShown() || !Building()) return;
    if (requested) ++refreshes;
    // The level and the capture move without a request: the lines are compared each frame.
    if (auto* shownBuilding = dynamic_cast<MCommandBuilding*>(Building())) Refresh(*shownBuilding);
}
