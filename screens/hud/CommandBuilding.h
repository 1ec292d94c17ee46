#pragma once
// The command-building screen (47): shown with the command-building interface, a small panel at
// the left of the view names the building the player commands and says how it stands: its level
// out of the highest, how many of its installations stand, and who holds it (ours, the enemy's, or
// neutral with the capture's progress). The in-game view hands it the unit of every interface
// switch; it keeps it when it is a command building. Once registered in the live screen table it
// receives the buildings' refresh requests (their installations or owner changed); a building asks
// from its world step on a worker thread, so a request only marks the screen and the refresh
// follows in the screen's update, as does a change of level or capture progress.
#include "core/String.h"
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <atomic>
#include <cstdint>
#include <memory>

class MCommandBuilding;
class SEntity;
class cGuiLayer;
class cGuiText;

class GICommandBuilding : public GInterface {
public:
    static constexpr int32_t GIID_COMMANDBUILDING = 47;

    GICommandBuilding() : GInterface(GIID_COMMANDBUILDING) {}
    // The buildings' requests stop with the screen; its layout goes with it.
    ~GICommandBuilding() override;

    // Registers the screen, takes the buildings' refresh requests from then on and loads
    // "GUI_commandbuilding" (state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

    // The in-game view hands over the unit of its interface (none clears the building).
    void SetBuilding(SEntity* unit);
    // The building the screen shows; dropped when it goes.
    SEntity* Building() const { return building ? building->Target() : nullptr; }
    // From any thread: marks the screen for a refresh when it holds this building.
    void RequestRefresh(const SEntity& asking);
    // How often the content was brought up to date while the screen was up.
    int32_t Refreshes() const { return refreshes; }

    // The panel's lines for a building as the local party sees it (text keys; a "." part is
    // literal): its level out of the highest, its standing installations out of all, and who holds
    // it (neutral: the capture's progress in whole percent, rounded down).
    struct sLines {
        cString level;
        cString installations;
        cString holder;
    };
    static sLines LinesFor(const MCommandBuilding& building, int32_t localParty);
    const sLines& Shown() const { return shown; }
    cGuiText* TitleLine() const { return titleLine; }

protected:
    void OnShow() override;

private:
    void Refresh(MCommandBuilding& shownBuilding);

    std::unique_ptr<cClearingEntityLink> building;
    // The held building as the workers compare it; never followed (a building gone leaves it
    // behind, but the update then finds no building to refresh).
    std::atomic<const SEntity*> compared{nullptr};
    std::atomic<bool> refreshPending{false};
    int32_t refreshes = 0;
    cGuiLayer* root = nullptr;
    cGuiText* titleLine = nullptr;
    cGuiText* levelLine = nullptr;
    cGuiText* installationsLine = nullptr;
    cGuiText* holderLine = nullptr;
    sLines shown;
};
