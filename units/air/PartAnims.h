#pragma once
// The moving parts of a plane model that one animation of the model drives: folding wings, the
// landing gear and the bomb-bay doors. Each part moves between its two states at its class's rate;
// the wings must be fully out before the gear moves and the gear fully down before the bay door
// moves, and the frame shown is that of the part that matters. Separately, MControlSurface turns
// an aileron, elevator or rudder node by the plane's control values.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"

#include <cstdint>
#include <functional>
#include <memory>

class c3dNode;
class cPropertySink;
class cScriptValue;
struct MPlanePartAnimDef;

class MPartAnims;

struct MPartAnim {
    // The controller the part belongs to: sending the part elsewhere wakes it.
    MPartAnims* owner = nullptr;
    bool present = false;
    int32_t targetState = 0;
    float currentState = 0.0f;
    bool moving = false;
    // States per second; infinite for an entry of no duration (the part switches at once).
    float rate = 0.0f;
    float frameAtState0 = 0.0f;
    float frameAtState1 = 0.0f;
    float timeStamp = -1.0f;

    void Setup(const MPlanePartAnimDef& def);
    void Step(float dt, float worldTime);
    float Frame(float worldTime) const;
    // Sets the target; the part moves from the next update of its controller, which a part sent
    // elsewhere wakes.
    void SetTarget(int32_t state);
    // Target and state at once, without animation.
    void Jump(int32_t state);
};

class MPartAnims {
public:
    MPartAnims();
    MPartAnims(const MPartAnims&) = delete;
    MPartAnims& operator=(const MPartAnims&) = delete;
    // The parts the class defines (Gears, Wings, BayDoor).
    void Setup(const MPlanePartAnimDef& gearsDef, const MPlanePartAnimDef& wingsDef, const MPlanePartAnimDef& doorDef);

    // Moves the parts in order (wings, then gear, then bay door); clears the active flag when none
    // moves. worldTime is the world's simulated time.
    void Update(float dt, float worldTime);
    // Computes the frame and hands it on when it changed (nothing while the plane is dead).
    void ApplyFrame(bool planeDead, float worldTime);
    void Save(cPropertySink& sink) const;
    void Load(const cScriptValue& block, bool planeDead, float worldTime);

    bool IsActive() const { return active; }
    void SetActive() { active = true; }
    float LastFrame() const { return lastFrame; }
    // Shows a frame on the model; false when it could not (the frame then counts as not shown).
    void SetFrameSink(std::function<bool(float)> sink) { frameSink = std::move(sink); }

    MPartAnim gears;
    MPartAnim wings;
    MPartAnim bayDoor;

private:
    float lastFrame = -1.0f;
    bool active = false;
    std::function<bool(float)> frameSink;
};

// Kind of a control-surface node name (exact comparison up to the first blank): 0 left aileron,
// 1 right aileron, 2 elevator, 3 rudder, 5 none.
int32_t ControlSurfaceKind(const char* name);
bool IsControlSurfaceName(const char* name);

class MControlSurface {
public:
    // The node's name gives the kind and, after a blank, the maximum deflection in degrees (15 for
    // elevators and rudders, 30 for ailerons without it). Null for a node that is no surface.
    static std::unique_ptr<MControlSurface> Create(c3dNode* node);

    // Moves the deflection towards the target by at most 0.05 and turns the node about its Y axis.
    // A hidden node keeps its deflection.
    void Update(float target);

    int32_t kind = 5;
    cRefPtr<c3dNode> node;
    float maxDeflection = 0.0f;
    float deflection = 0.0f;
    cMatrix4 restMatrix;
};
