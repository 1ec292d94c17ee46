#pragma once
// The scene-view screen: shown with every unit interface and the bomb view, over the 3-D scene. It
// marks the units in view with a small square over each (the layout "GUI_sceneview"): green for
// the player's own side, red for an enemy, gold for an enemy that a mission objective names, grey
// for a unit the player's side has detected but not identified. A unit is marked when the player's
// side has detected it (its own side always), it stands in front of the camera within
// kMaxDistance and is no part carried by another unit; the controlled unit itself is not marked.
// The nearest kMaxMarkers are marked.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class SEntity;
class cGuiElement;
class cGuiLayer;

class GISceneView : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_SCENEVIEW = 66;
    // The marks' looks, in the order of their templates.
    enum Look : int32_t { kOwn = 0, kEnemy = 1, kObjective = 2, kUnknown = 3, kLookCount };
    static constexpr int32_t kMaxMarkers = 24;
    static constexpr float kMaxDistance = 8000.0f;
    // How far above a unit's origin its mark stands (metres).
    static constexpr float kMarkHeight = 20.0f;

    GISceneView() : GInterface(GIID_SCENEVIEW) {}
    ~GISceneView() override;
    GISceneView(const GISceneView&) = delete;
    GISceneView& operator=(const GISceneView&) = delete;

    // Loads "GUI_sceneview" (kept as state alone without a GUI).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // While shown: the marks of this frame from the game camera.
    void Update(float time) override;

    // A point's place on the screen (0..1 across and down) through a view-projection matrix (row
    // vectors); false behind the camera or outside the screen.
    static bool Project(const cMatrix4& viewProjection, const cVector3& point, float& x, float& y);
    // The look of a unit for the player's party, or -1 for a unit it must not mark (not detected).
    static int32_t LookOf(SEntity* unit, int32_t party, int32_t playerSlot);

    struct sMark {
        SEntity* unit = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        int32_t look = kOwn;
        float distance = 0.0f;
    };
    // The marks of the world's units seen by the camera, nearest first, at most kMaxMarkers.
    static std::vector<sMark> Gather(const cMatrix4& viewProjection, const cVector3& camera, SEntity* controlled,
                                     int32_t party, int32_t playerSlot);
    // The marks shown by the last update.
    const std::vector<sMark>& Marks() const { return marks; }
    // Places the marks' elements (the templates' clones, made as needed, the rest hidden).
    void ShowMarks(const std::vector<sMark>& list);
    // How many mark elements of a look stand shown.
    int32_t ShownCount(int32_t look) const;

protected:
    void OnHide() override;

private:
    cGuiLayer* root = nullptr;
    std::array<cGuiElement*, kLookCount> templates{};
    std::array<std::vector<cGuiElement*>, kLookCount> pools{};
    std::vector<sMark> marks;
};
