#pragma once
// The formation overlay (screen 42): a small top-down map around the leader of the formation the
// controlled unit belongs to, with the circle a slot must stay within, a marker at every unit's real
// position and one at its slot, and an arrow from each unit to its slot; beside it the list of the
// formation's units and the listed unit's name, side, health, order and class. The player picks a
// slot with the pointer and drags it, hands the lead to the picked unit and opens the stance and
// shape menus. New layouts and orders go out through the leader's network part, so the screen works
// alike in single play and in a session.
//
// Leader frame: x to the right, z forward. A slot's stored offset is the negated leader-frame point
// of the slot; on screen a leader-frame point (lx, lz) lies at (0.5 + lx / w, 0.5 - lz / h).
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"
#include "gui/elements/GuiListbox.h"
#include "render/Simple3dSceneHandler.h"
#include "screens/Interface.h"
#include "screens/map/FormationMenu.h"
#include "screens/map/MapModelTables.h"
#include "screens/map/MapTerrain.h"
#include "screens/map/MapUnitMarker.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MFormation;
class MVehicle;
class SEntity;
class c3dNode;
class c3dObject;
class cGuiCurve;
class cGuiLayer;

class GIFormation : public GInterface, public Simple3dSceneHandler, public cLinkObserver, public cGuiListboxListener {
public:
    static constexpr int32_t GIID_FORMATION = 42;
    // A slot may not come closer to another than this across (x) and along (z) at once.
    static constexpr float kSlotGapAcross = 220.0f;
    static constexpr float kSlotGapAlong = 400.0f;
    // Heights in the map scene.
    static constexpr float kCircleHeight = 1400.0f;
    static constexpr float kMaskHeight = 2990.0f;
    static constexpr float kSlotMarkerHeight = 1500.0f;
    static constexpr float kUnitMarkerHeight = 1400.0f;

    // One frame's input: the overlay's actions and the menu's.
    struct sInput {
        bool leave = false;      // 75
        bool leadChange = false; // 80
        bool pickDown = false;   // 216
        bool pickReleased = false;
        float stickX = 0.0f; // 221
        float stickY = 0.0f; // 222
        cFormationMenu::sInput menu;
        // The actions from the input map.
        static sInput Read();
    };

    // A marker of the overlay: the unit's map model in the overlay's scene, where it stands (x, z at
    // its height), its colour and dissolve.
    using Marker = MapUnitMarker;
    // The markers' models are half the unit's size.
    static constexpr float kMarkerScale = 0.5f;

    GIFormation();
    ~GIFormation() override;

    bool HidesLayersBelow() const override { return true; }
    void Create() override;
    void Update(float frameTime) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // One frame of Update with its input (Update reads the input map).
    void Step(const sInput& input, float frameTime);

    // Places the camera over the leader and queues the map scene (only while shown).
    void RenderMapView();
    void ShowUnitInfo();
    // Takes the nearest slot under the pointer (never the leader's); whether one was taken.
    bool PickUnitAtPointer();
    // The unit list's navigation (only while the menu is closed).
    void GetListInput(bool& up, bool& down, bool& accept) const;
    void LeaveToUnitView();
    // A linked unit went away: the list, markers and arrows are built again.
    void OnLinkedUnitChanged();
    void OnSubjectDeleted(cLinkHandle* subject) override { OnLinkedUnitChanged(); }
    void OnSubjectFinished(cLinkHandle* subject) override { OnLinkedUnitChanged(); }
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    // The open menu's frame, last in Update: its selection, and the choice its release makes.
    void UpdateMenu(const cFormationMenu::sInput& input, float frameTime);
    // The answer to the disband question (1: yes).
    static void OnDisbandAnswer(int32_t answer);
    void DisbandFormation();

    // --- Coordinates ---
    // The screen point of a leader-frame point, and of a slot's stored offset.
    void LeaderFrameToScreen(float lx, float lz, float& px, float& py) const;
    void SlotToScreen(int32_t slot, float& px, float& py) const;
    void ScreenToLeaderFrame(float px, float py, float& lx, float& lz) const;
    // The slot's stored offset (the layout in use), and a new one.
    float SlotX(int32_t slot) const;
    float SlotZ(int32_t slot) const;
    void SetSlotOffset(int32_t slot, float x, float z);
    // Whether a slot may take the offset: within the circle and clear of every other slot.
    bool SlotOffsetAllowed(int32_t slot, float x, float z) const;

    // The visual state of the order icon for an order's name.
    static int32_t OrderIconState(const char* orderName);

    // --- State ---
    MFormation* Formation() const { return formation; }
    MVehicle* Leader() const;
    float viewWidth = 8000.0f;
    float viewHeight = 6000.0f;
    bool steering = false;
    bool stickActive = false;
    float pointerSpeed = 1.0f;
    float lastSlotPoint[2] = {-1.0f, -1.0f};
    int32_t selectedSlot = 0;
    float radius = 2000.0f;
    bool layoutChanged = false;
    bool slotMovedThisFrame = false;
    bool stance = false;
    // The pointer (normalised screen units); the GUI manager's pointer follows it.
    float pointerX = 0.5f;
    float pointerY = 0.5f;
    void SetPointer(float x, float y);

    cFormationMenu menu;
    const std::map<SEntity*, std::unique_ptr<Marker>>& SlotMarkers() const { return slotMarkers; }
    const std::map<SEntity*, std::unique_ptr<Marker>>& UnitMarkers() const { return unitMarkers; }
    // The slot of each list entry, in list order.
    const std::vector<int32_t>& ListSlots() const { return listSlots; }
    // One arrow per listed unit: its visibility, alpha and colour this frame.
    struct sArrow {
        cGuiCurve* curve = nullptr;
        bool shown = false;
        float alpha = 0.5f;
        float colour[3] = {0.5f, 1.0f, 0.5f};
        float from[2] = {0.0f, 0.0f};
        float to[2] = {0.0f, 0.0f};
    };
    const std::vector<sArrow>& Arrows() const { return arrows; }
    const MapTerrain& Islands() const { return islands; }
    float leaderPos[2] = {0.0f, 0.0f};
    float radiusSquared = 0.0f;
    // The formation messages this screen sent.
    int32_t sentLayouts = 0;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void AddUnitMarker(std::map<SEntity*, std::unique_ptr<Marker>>& markers, SEntity* unit);
    void BuildCircle(float size);
    void BuildMapScene();
    void SendLayout();
    void UpdateMarkers(float frameTime);
    // Puts a marker's model at the world point with the frame's turn at half size, its dissolve and
    // colour as the marker holds them.
    static void PlaceMarkerModel(Marker& marker, const cMatrix4& frame, float x, float height, float z);
    void CarryOut(cFormationMenu::Choice choice);
    void MovePointerToSlot(int32_t slot);
    SEntity* SlotUnit(int32_t slot) const;
    void DeleteLists();

    MFormation* formation = nullptr;
    bool created = false;
    cGuiLayer* formationRoot = nullptr;
    cGuiLayer* classIconsRoot = nullptr;
    cGuiLayer* unitRoot = nullptr;
    cGuiLayer* circleRoot = nullptr;
    cGuiLayer* overlayRoot = nullptr;
    cGuiListbox* unitList = nullptr;
    cGuiElement* circleGroup = nullptr;
    cGuiElement* classIcon = nullptr;
    enum UnitElement : int32_t { kName, kFlagJp, kFlagUs, kPayload, kHpDamage, kHpHealthy, kCommand, kUnitElements };
    std::array<cGuiElement*, kUnitElements> unitElements{};

    // Before the markers: their models are released before the tables let the model files go.
    MapModelTables modelTables;
    std::map<SEntity*, std::unique_ptr<Marker>> slotMarkers;
    std::map<SEntity*, std::unique_ptr<Marker>> unitMarkers;
    std::vector<sArrow> arrows;
    std::vector<int32_t> listSlots;
    std::vector<cGuiElement*> listEntries;
    c3dObject* circleNode = nullptr;
    c3dObject* maskNode = nullptr;
    // The scene's islands, placed once when the overlay is made.
    MapTerrain islands;
};
