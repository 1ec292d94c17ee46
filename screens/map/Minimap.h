#pragma once
// The small circular radar of the in-game view (screen 53, layout "GUI_minimap"): centred on the
// unit the local player controls and turned with the camera, it shows the mission's radar shot
// under a border grid, a compass, the player's direction arrow, an icon for every unit the side has
// detected nearby (the player's target always, on the rim when far) and, while the player's ship
// lies within a neutral command building's landing range, the capture gauge.
//
// The minimap links itself to every unit it draws: a unit that goes away takes its icon along.
#include "core/RefCounted.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"
#include "render/Texture.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MCommandBuilding;
class MObjectives;
class MPingList;
class cGuiSection;
class SEntity;
class cGuiElement;
class cGuiLayer;

// One pooled icon: a clone of the template for its entity's kind under "unit_marker_Group".
class MinimapItem {
public:
    MinimapItem(cGuiElement* templ, cGuiElement* parent);
    virtual ~MinimapItem();
    MinimapItem(const MinimapItem&) = delete;
    MinimapItem& operator=(const MinimapItem&) = delete;
    cGuiElement* element = nullptr;
};

// The icon of one nearby unit, in its side's colour.
class MinimapSideItem {
public:
    MinimapSideItem(SEntity* unit, cGuiElement* templ, cGuiElement* parent, const float colour[4]);
    virtual ~MinimapSideItem();
    MinimapSideItem(const MinimapSideItem&) = delete;
    MinimapSideItem& operator=(const MinimapSideItem&) = delete;
    SEntity* unit;
    cGuiElement* element = nullptr;
};

class GIMinimap : public GInterface, public cLinkObserver {
public:
    static constexpr int32_t GIID_MINIMAP = 53;
    // The pools: markers, submarines, ships, planes, others.
    static constexpr int32_t kPools = 5;

    GIMinimap();
    ~GIMinimap() override;

    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The scene's map pings, which the minimap marks (and drops once expired).
    void SetPingList(MPingList* list) { pingList = list; }
    // Shows or hides the direction arrow, the unit icons and the root (the map hides them while up).
    void ShowElements(bool visible);
    // The next unused item of the pool for the entity's kind (markers for none), made when needed.
    MinimapItem* GetItem(const SEntity* entity);
    // Deletes the pooled items after each pool's used index.
    void DeleteUnusedItems();
    void OnUnitGone(SEntity* unit);
    void OnSubjectDeleted(cLinkHandle* subject) override;

    // The pool of an entity's kind: 1 submarine, 2 ship, 3 plane, 4 any other, 0 none.
    static int32_t PoolOf(const SEntity* entity);
    // The command building whose capture the gauge shows: the first neutral one whose landing range
    // holds the controlled ship; none for any other unit.
    static MCommandBuilding* FindCaptureBuilding(SEntity* controlled);
    // One frame of the capture gauge: shown growing while a building is near (balance from its
    // capture progress: positive party 0's, negative party 1's), shrinking away once it is not.
    void UpdateGauge(float frameTime, float now, MCommandBuilding* building);
    // The gauge's arcs this frame: the background's size and each side's value (0 hidden).
    struct sGaugeArcs {
        bool shown = false;
        float scale = 0.0f;
        float background = 0.0f;
        float blue = 0.0f;
        float red = 0.0f;
    };
    const sGaugeArcs& GaugeArcs() const { return arcs; }
    // The local player's objectives, whose open targets the minimap marks.
    MObjectives* objectives = nullptr;
    // The capture gauge's size: growing to full over 0.25 s while a building is near, shrinking to
    // nothing over 0.25 s after (elapsed counts from the start of each).
    static float GaugeSize(float elapsed, bool fading);

    size_t SideItemCount() const { return sideItems.size(); }
    const MinimapSideItem* SideItem(SEntity* unit) const;
    const std::string& RadarShot() const { return radarShot; }
    // The minimap's rim and listing ranges ("MinimapRange", "VisibilityRange").
    float range = 1000.0f;
    float visibilityRange = 1000.0f;
    cVector3 centre;
    float borderFlash = 1.0f;

    // The title sequence's timed entries: the entry's remaining fraction and seconds, and whether
    // they are set (nothing shows them).
    void TitleEntryStarted() {}
    void SetTitleEntryTime(float fraction, float seconds) {
        titleFraction = fraction;
        titleSeconds = seconds;
        titleTimeSet = true;
    }
    void ClearTitleEntryTime() { titleTimeSet = false; }
    float titleFraction = 0.0f;
    float titleSeconds = 0.0f;
    bool titleTimeSet = false;

private:
    void OnShow() override;
    void OnHide() override;
    void ShowArc(cGuiSection* section, float value, float angle, float u1);
    // Shows the radar shot's part round the centre on the turning picture.
    void ShowRadarWindow();
    void MarkObjectives(SEntity* target, float r, int32_t party);
    const float* SideColour(int32_t party) const;

    cGuiLayer* root = nullptr;
    cGuiElement* islandMap = nullptr;
    // The disc the radar picture shows in, when the layout has one (the square picture then
    // stays hidden): a square turned with the camera stood out of the round minimap at its corners.
    cGuiSection* islandDisc = nullptr;
    cGuiElement* compass = nullptr;
    cGuiElement* direction = nullptr;
    cGuiElement* unitGroup = nullptr;
    cGuiElement* captureGroup = nullptr;
    cGuiElement* bigItem = nullptr;
    cGuiElement* bigItemHit = nullptr;
    cGuiElement* bigIcon = nullptr;
    cGuiSection* blueSection = nullptr;
    cGuiSection* redSection = nullptr;
    cGuiSection* backgroundSection = nullptr;
    float yellow[4] = {1, 0.85f, 0.3f, 1};
    float silver[4] = {0.8f, 0.8f, 0.85f, 1};
    float gaugeBlue = 0.0f;
    float gaugeRed = 0.0f;
    sGaugeArcs arcs;
    std::array<cGuiElement*, 5> templates{};
    float white[4] = {1, 1, 1, 1};
    float red[4] = {1, 0, 0, 1};
    float blue[4] = {0, 0, 1, 1};
    float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    std::map<SEntity*, std::unique_ptr<MinimapSideItem>> sideItems;
    std::array<std::vector<std::unique_ptr<MinimapItem>>, kPools> pools;
    std::array<int32_t, kPools> used{-1, -1, -1, -1, -1};
    float gaugeElapsed = 0.0f;
    bool gaugeFading = false;
    std::string radarShot;
    cRefPtr<cTexture> radarTexture;
    MPingList* pingList = nullptr;
};
