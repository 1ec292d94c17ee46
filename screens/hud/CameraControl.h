#pragma once
// The camera-control screen (38) of the unit views: the player looks through the binoculars, in
// which the edge flashes of hits show. The screen views one unit (in practice the orbit camera of
// the unit screen that shows), links it so that its deletion clears it, turns its view with the
// pointer, brings the view back to its resting direction with action 117 and zooms the game camera
// through the game's zoom setting. Through the binoculars the depth of field blurs what the view
// does not look at (the game's focus control, GetFocusState), less the more they magnify.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"

#include <cstdint>
#include <vector>

class cGuiLayer;
class cInputActionMap;
class MObjectCamera;

class GICameraControl : public GInterface {
public:
    static constexpr int32_t GIID_CAMERACONTROL = 38;
    static constexpr int32_t kViewAction = 224;
    static constexpr int32_t kZoomAxis = 116;
    static constexpr int32_t kRecentreAction = 117;
    // The camera pitch and yaw actions: the pointer's vertical look follows the pitch action's
    // mouse invert toggle, and each look axis the mouse sensitivity of its action.
    static constexpr int32_t kCameraPitchAction = 156;
    static constexpr int32_t kCameraYawAction = 157;
    // The pointer's movement that a frame turns the view by, in counts, and the longest frame.
    static constexpr float kMaxPointerMove = 50.0f;
    static constexpr float kMaxTurnTime = 0.5f;
    // The pointer's movement that ends a recentring.
    static constexpr float kRecentreBreak = 0.5f;
    // The resting pitch of views that do not rest level: 10 degrees down.
    static constexpr float kRestingPitch = -0.17453294f;
    enum ViewMode : int32_t { kNormalView = 0, kBinocularView = 1 };

    // The zoom step's state besides the zoom and its target: the step ran since the view began
    // (active), the zoom has gone below 1, and it has come back to 1 after that.
    struct sZoomFlags {
        bool active = false;
        bool zoomedIn = false;
        bool zoomedOut = false;
    };
    // The zoom's full travel, from 1 to 1 / the maximum magnification, takes this many seconds.
    static constexpr float kZoomTravelTime = 0.5f;
    // The binoculars magnify up to four times: 0.25 is the zoom's resting value at full zoom.
    static constexpr float kMaxMagnification = 4.0f;
    static constexpr float kFullZoom = 1.0f / kMaxMagnification;
    // The near distance of the view while the binoculars are up.
    static constexpr float kZoomNearDistance = 1.5f;

    GICameraControl() : GInterface(GIID_CAMERACONTROL) {}
    ~GICameraControl() override;

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;

    int32_t ViewMode() const { return zoomMode; }
    bool IsBinocularView() const { return zoomMode == kBinocularView; }
    // Puts the binoculars up (zoom 1) or down (zoom 1 again), as the view key would at rest.
    void SetViewMode(int32_t mode);
    // The zoom value (1: none; smaller values magnify) and the value it is moving to.
    float Zoom() const { return zoom; }
    float ZoomTarget() const { return zoomTarget; }
    // Set in the frame in which the binoculars went up or down.
    bool ZoomJustOn() const { return zoomJustOn; }
    bool ZoomJustOff() const { return zoomJustOff; }

    // The zoom input of one frame, while the screen is shown: in the normal view a press of the
    // view key, or the zoom axis below -0.5, puts the binoculars up, and a press also starts the
    // zoom in to four times; in the binoculars a press at a resting zoom (1 or four times), or the
    // axis above 0.5 at zoom 1, puts them down, and otherwise the zoom step follows the key (which
    // turns the zoom back on its way) and the axis.
    // Through the binoculars the step also runs the focus on the view's sight with the zoom.
    void HandleZoomInput(float dt);
    void StepZoomInput(bool viewPressed, float zoomAxis, float dt);
    // The binoculars up at rest (zoom 1) or down from a resting zoom (1 or full zoom); at any
    // other zoom nothing changes but the field of view applied again.
    void ToggleZoom();
    // The view's field of view follows the zoom.
    void ApplyZoom();
    // The binoculars down and the zoom back to 1, whatever the zoom was.
    void ResetZoom();

    // The viewed unit (none: nothing viewed), held by a link. A new unit takes the angles stored by
    // RestoreAnglesOnNextUnit.
    void SetLinkedUnit(SEntity* unit);
    SEntity* GetLinkedUnit() const { return links.GetSubject(); }
    // The viewed unit as an orbit camera; null when it is none or no camera.
    MObjectCamera* Camera() const;
    void RestoreAnglesOnNextUnit(float yaw, float pitch);
    bool IsRecentring() const { return recentring; }

    // The per-frame step of the unit screens: the zoom input, the view turned, then the camera's
    // pitch and distance stay in its limits. Two unit screens may step it in one frame (the bridge
    // and the orbit view): the frame's input is read by the first only, so that one press of the
    // view key toggles the binoculars once and the pointer turns the view once.
    void Step(float dt);
    // The view turned by one frame of the pointer and action 117 (see StepTurnView).
    void TurnView(float dt);
    // Turns the viewed camera by the pointer's movement (h, v), each at most kMaxPointerMove, over
    // the frame time (at most kMaxTurnTime), scaled by the zoom and the globals' camera speed; a
    // press of the recentring action starts bringing the view back to its resting direction at pi
    // radians a second on each axis, which a pointer movement above kRecentreBreak ends. The
    // controlled unit's kind sets the resting pitch.
    void StepTurnView(float h, float v, bool recentrePressed, float dt, float speedMul, const SEntity* controlled);

    // One frame of a zoom: a press of the view key sends the target to the other end (1 or
    // 1 / maxMagnification), the zoom axis moves it (below 0 in, above 0 out) and the zoom follows
    // the target over kZoomTravelTime for the whole travel; both stay between the two ends.
    static void StepZoom(float& zoom, float& target, float maxMagnification, float dt, bool togglePressed,
                         float zoomAxis, sZoomFlags& flags);

protected:
    void OnHide() override { ResetZoom(); }

private:
    void ShowOverlay(bool on);
    // True once per input update (always without an input map): whether this call reads input.
    bool TakeInputFrame();
    // The controlled ship hides its fire effects while its view is zoomed.
    void TellControlledShip() const;
    void StepZoomState(bool viewPressed, float zoomAxis, float dt);
    // One frame of the focus while the binoculars are up (switched on at the first).
    void StepFocus(float dt);
    // The depth of field off and the focus reset (nothing while it is off).
    void SwitchFocusOff();

    cEntityListener links;
    cGuiLayer* overlay = nullptr;
    int32_t zoomMode = kNormalView;
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    // The zoom the game's field of view was last set to.
    float appliedZoom = 1.0f;
    sZoomFlags zoomFlags;
    bool zoomJustOn = false;
    bool zoomJustOff = false;
    // The camera's near distance from before the binoculars went up (0: none stored).
    float storedNearDistance = 0.0f;
    // A unit screen ran the camera step since the last screen pass.
    bool stepped = false;
    // The input update whose input the screen read last.
    uint32_t inputFrameRead = 0;
    bool inputFrameTaken = false;
    bool recentring = false;
    // View angles for the next linked unit, while restoreAngles is set.
    float savedYaw = 0.0f;
    float savedPitch = 0.0f;
    bool restoreAngles = false;
};

// e mapped from the range [a, c] to [b, d].
float RemapLinear(float a, float b, float c, float d, float e);
// Whether the action of that index of the action table is active; false without a table or outside
// it.
bool IsInputActionActive(const cInputActionMap* table, int32_t action);
