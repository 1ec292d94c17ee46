#pragma once
// What the hand-mode movie camera asks of the game around it: the game camera it starts from, the
// size of its target's class, the ground, the pause and the player's input. The movie-camera
// screen implements it; the camera layer cannot look at the units or the screens.
#include "camera/MovieCameraAngles.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class MovieCameraPosition;
class SEntity;
class cScriptValueArray;

// A deck position of a vehicle class: its place in the unit's frame (the fourth row is the deck
// point), its view ranges and whether only cuts use it.
struct sMovieCameraDeck {
    std::string name;
    cMatrix4 frame;
    MovieCameraAngleLimits limits;
    bool cutOnly = false;
};

class cMovieCameraHost {
public:
    virtual ~cMovieCameraHost() = default;

    // The game camera's current world matrix.
    virtual cMatrix4 GameCameraMatrix() = 0;
    // The "Length" of the entity's vehicle class, 0 for an entity without one.
    virtual float ClassLength(SEntity* entity) = 0;
    // The "Width" and the name of the entity's vehicle class (0 and empty without one).
    virtual float ClassWidth(SEntity* entity) = 0;
    virtual std::string ClassName(SEntity* entity) = 0;
    // The deck positions of the entity's class, none for an entity without one.
    virtual void DeckPositions(SEntity* entity, std::vector<sMovieCameraDeck>& out) = 0;
    // Stores one limit of a deck position of the entity's class (0 minimum heading, 1 maximum
    // heading, 2 minimum pitch, 3 maximum pitch).
    virtual void StoreDeckLimit(SEntity* entity, int32_t index, int32_t limit, float value) = 0;
    // The ground height under the point, false where there is none.
    virtual bool GroundHeight(const float point[3], float& height) = 0;
    virtual bool IsPaused() = 0;
    // The game's debug display is on: the position-list camera prints its placements.
    virtual bool DebugDisplay() { return false; }
    // Whether the input action went down in this update, and an axis action's value.
    virtual bool ActionDown(int32_t action) = 0;
    virtual float ActionValue(int32_t action) = 0;
    // The game's base vertical field of view (radians).
    virtual float BaseFov() = 0;
    // The game's real frame time, which drives the camera's steps while the game is paused.
    virtual float RealFrameTime() = 0;
    // Calls the mission script's function of that name (a callback of a finished move) with the
    // values, none for null.
    virtual void CallScript(const std::string& name, const cScriptValueArray* arguments) = 0;
    // The deck indexes of the named cut group ("SnittPositions") of the entity's class, none
    // without such a group.
    virtual void DeckGroup(SEntity* entity, const std::string& group, std::vector<int32_t>& out) { out.clear(); }
    // The local player's three unit lists in their order (its party's own, enemy and neutral units)
    // and its party; no units and -1 without a local player.
    virtual void LocalUnitLists(std::array<std::vector<SEntity*>, 3>& out) {
        for (auto& list : out)
            list.clear();
    }
    virtual int32_t LocalParty() { return -1; }
    // The deck-position editor's display on the screen: shown while the editor is on, its marker's
    // colour (green within the position's view ranges, red outside, yellow outside the editor),
    // and the arrow that shows for a moment which limit was just recorded, turned by quarter turns.
    virtual void ShowLimitEditor(bool shown) {}
    virtual void SetEditorMarkerColour(const cVector4& colour) {}
    virtual void ShowEditArrow(int32_t quarterTurns) {}
    // The deck position the camera just took: its name (a text key) shows for a moment.
    virtual void ShowDeckPositionName(const std::string& name) {}
    // The offset a position record that wanders with its parent takes off the parent's frame (a
    // ship's waterline, a plane's camera offset); false for none.
    virtual bool WandererOffset(SEntity* parent, cVector3& out) { return false; }
    // The world matrix of the scene node a gun (type 32) is mounted on, when it has one: a record
    // parented to the gun takes it as its frame in place of the gun's own; false for none.
    virtual bool MountedNodeMatrix(SEntity* parent, cMatrix4& out) { return false; }
    // A position record the new movie camera took from a script (not one received from the
    // network): a session's host hands it on to its players.
    virtual void PositionInserted(MovieCameraPosition& record) {}
};
