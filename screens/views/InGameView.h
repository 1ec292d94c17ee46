#pragma once
// The in-game view: the screens of a running mission, its interface requests with the entity they
// are about, the switch that turns a unit view into the unit kind's interface and the layer-1
// screen set of each interface. It exists from mission loading to the scene's termination;
// everything that asks whether a scene runs tests g_InGameView. The gun-control screen has no
// screen number: the view steps it itself rather than through the layer sets.
#include "camera/FreeCamera.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "screens/Counters.h"
#include "screens/EngineMovieCamera.h"
#include "screens/HintSystem.h"
#include "screens/Limbo.h"
#include "screens/Messages.h"
#include "screens/MovieCamera.h"
#include "screens/MovieCameraNew.h"
#include "screens/OverlayShortcut.h"
#include "screens/SceneInit.h"
#include "screens/View.h"
#include "screens/Warnings.h"
#include "screens/frontend/TBoatHelmsman.h"
#include "screens/hud/Bomb.h"
#include "screens/hud/CameraControl.h"
#include "screens/hud/Captain.h"
#include "screens/hud/CommandBuilding.h"
#include "screens/hud/CommandHandler.h"
#include "screens/hud/FreeCamera.h"
#include "screens/hud/GunControl.h"
#include "screens/hud/UnitOrbitView.h"
#include "screens/hud/IdleCamera.h"
#include "screens/hud/PlaneCommon.h"
#include "screens/hud/PlaneHud.h"
#include "screens/hud/PlaneSpawn.h"
#include "screens/hud/SceneView.h"
#include "screens/hud/ScoreDisplay.h"
#include "screens/hud/Selector.h"
#include "screens/hud/ShipCaptain.h"
#include "screens/hud/ShipCommon.h"
#include "screens/hud/SubAlt.h"
#include "screens/hud/Submarine.h"
#include "screens/hud/SupportManager.h"
#include "screens/hud/TargetInfo.h"
#include "screens/views/InterfaceIds.h"
#include "world/entity/ClearingEntityLink.h"

#include <memory>
#include <vector>

class GIFormation;
class GIMap;
class GIObjectives;
class GIMinimap;
class GIPause;
class GIPauseOld;
class GIPointsSheet;
class GIPowerUps;
class GIMultiInGame;
class SEntity;

class GVInGame : public GView {
public:
    GVInGame();
    ~GVInGame() override;

    // Closes the support-manager screen when it is up; else opens it on layer 3 with the warnings
    // panel and the target (none keeps the controlled unit), or plays its "unavailable" sound when
    // it has no source or is suppressed. Nothing without the screen.
    void ToggleSupportManager(SEntity* unit);
    // Opens the power-up display while the local player holds power-ups and the support manager is
    // closed; closes it unless a ring turns.
    void TogglePowerUps();
    // The scene-start screen's update while it is up, else the view's report to the automation.
    void Update(float time) override;

    // Makes the free camera, at the start frame of the scene just loaded, and the unit selector.
    void Init() override;

    using GView::SelectInterface;
    // Asks for interface id about entity (may be null); the switch happens in the view's update.
    // While a movie camera drives the view it refuses every in-game id but INTF_MOVIECAMERANEW
    // (true: refused, nothing changes); a front-end id ends the movie camera's hold.
    bool SelectInterface(int32_t id, SEntity* entity);
    // The map was open when a camera shot took the view: the shot's return to the unit view
    // opens the map again.
    bool MapBeforeShot() const { return mapBeforeShot; }
    // The entity of the requested interface, and of the interface the view shows.
    SEntity* RequestedEntity() const { return requestedEntity ? requestedEntity->Target() : nullptr; }
    SEntity* ShownEntity() const { return shownEntity ? shownEntity->Target() : nullptr; }
    // The interface that a request for id about entity becomes: a dead unit's is INTF_LIMBO; the
    // unit view (INTF_SCENE3D) of a unit is its kind's interface (a squadron's is its leading
    // plane's, which then becomes entity), without a unit the idle camera in a session. Anything
    // else stays as asked.
    static int32_t ResolveInterface(int32_t id, SEntity*& entity, bool inSession);
    // Whether the interface looks at its unit through the orbit view (the plain unit view, the
    // command building's).
    static bool OrbitsUnit(int32_t interfaceId);
    // The view shows a free, movie or in-engine movie camera.
    bool IsCameraInterface() const;
    // The screens an interface puts on layer 1 (only screens with a number so far); false for the
    // interfaces that leave the layer as it is.
    static bool LayerOneScreens(int32_t id, std::vector<int32_t>& ids);
    // Input action list 1 of a unit view: the submarine's, else the surface units'.
    static std::vector<int32_t> UnitActionList(const SEntity* unit);

    // Where the sound listener stands and how it moves: the camera mover's frame (else the view's
    // camera), moving with the controlled unit while the view follows it.
    void GetListener(cMatrix4& transform, cVector3& velocity) const;
    // The listener's velocity: the unit's while a unit is controlled and the view is not a camera
    // or limbo view; else the camera's, at most 100 long (zero without a camera).
    static cVector3 ListenerVelocity(bool unitControlled, int32_t interfaceId, const cVector3& unitVelocity,
                                     bool hasCamera, const cVector3& cameraVelocity);

    // The camera's world matrix and position: the movie camera's while its screen is up, else the
    // free camera's (the origin with no rotation without a camera).
    void GetCamera(cMatrix4& matrix, cVector3& position) const;

    // Set while a movie camera drives the view.
    bool movieCamera = false;
    // Set by the application switch "freecam".
    bool freeCamera = false;
    // The free camera's controller while the view has one (scripts place it), else null.
    std::unique_ptr<FreeCamera> freeCameraController;
    // The pause menu was asked for.
    bool pauseRequest = false;
    // The scene-start screen, while a loaded scene waits for the start.
    std::unique_ptr<GISceneInit> sceneStartScreen;
    // The order shortcut overlay, kept for the whole scene.
    std::unique_ptr<GIOverlayShortcut> overlayShortcut = std::make_unique<GIOverlayShortcut>();
    // The messages screen (the warnings' display while the view exists) and the warnings panel.
    std::unique_ptr<GIMessages> messages = std::make_unique<GIMessages>();
    std::unique_ptr<GIWarnings> warnings = std::make_unique<GIWarnings>();
    // The unit selector and the target information, made by Init.
    std::unique_ptr<GISelector> selector;
    std::unique_ptr<GITargetInfo> targetInfo;
    // The spectator display, up for the whole scene; made by Init.
    std::unique_ptr<GIScoreDisplay> scoreDisplay;
    // The limbo screen, which a sale of the controlled unit sends the view to; made by Init.
    std::unique_ptr<GILimbo> limbo;
    // The command handler, which gives the orders of the map, and the scene view over the 3-D
    // scene; made by Init.
    std::unique_ptr<GICommandHandler> commandHandler;
    std::unique_ptr<GISceneView> sceneView;
    // The idle camera of a session without a unit and the free camera's screen; made by Init.
    std::unique_ptr<GIIdleCamera> idleCamera;
    std::unique_ptr<GIFreeCamera> freeCameraScreen;
    // The plane HUD and the plane-spawn screen; made by Init.
    std::unique_ptr<GIPlaneHud> planeHud;
    std::unique_ptr<GIPlaneSpawn> planeSpawn;
    // The captain screen, which holds the local player's command role in a session; made by Init.
    std::unique_ptr<GICaptain> captain;
    // The bomb view's chase camera screen; made by Init.
    std::unique_ptr<GIBomb> bomb;
    // The commanded ship's HUD and its bridge; made by Init, handed every new controlled unit.
    std::unique_ptr<GIShipCommon> shipCommon;
    std::unique_ptr<GIShipCaptain> shipCaptain;
    // The torpedo boats' helmsman view; made by Init, handed the unit of its interface.
    std::unique_ptr<GITBoatHelmsman> tboatHelmsman;
    // The controlled command building's screen; made by Init, handed every new controlled unit.
    std::unique_ptr<GICommandBuilding> commandBuilding;
    // The unit views' binoculars (made by Init) and the gun control the HUDs block and enable.
    std::unique_ptr<GICameraControl> cameraControl;
    std::unique_ptr<GIGunControl> gunControl = std::make_unique<GIGunControl>();
    // The view of a land unit or a fort, which have none of their own.
    std::unique_ptr<cUnitOrbitView> unitOrbit = std::make_unique<cUnitOrbitView>();
    // The plane HUD, whose crosshair the orders cross hides while it is open.
    std::unique_ptr<GIPlaneCommon> planeCommon = std::make_unique<GIPlaneCommon>();
    // The commanded submarine's depth and air gauge and its helm, camera and views; made by Init.
    std::unique_ptr<GISubAlt> subAlt;
    std::unique_ptr<GISubmarine> submarine;
    // The hint panel while no other screen of the game keeps one: a timed hint ends on it.
    std::unique_ptr<GIHintSystem> hintPanel;
    // The support-manager screen, made by Init.
    std::unique_ptr<GISupportManager> supportManager;
    // The power-up display, made by Init after the support manager, whose layout it borrows (and
    // gone before it).
    std::unique_ptr<GIPowerUps> powerUps;
    // The movie-camera screen, made and registered by the first movie-camera request of the scene;
    // the interface INTF_MOVIECAMERA shows it alone.
    std::unique_ptr<GIMovieCamera> movieCameraScreen;
    // The position-list movie-camera screen, made and registered by the first request of the scene;
    // the interface INTF_MOVIECAMERANEW shows it alone. It asks the hand-mode screen for input, so it
    // goes first.
    std::unique_ptr<GIMovieCameraNew> movieCameraNewScreen;
    // The in-engine cut-scene screen (its letterbox), made by the first request of the scene.
    std::unique_ptr<GIEngineMovieCamera> engineMovieScreen;
    // The counters screen and the tactical map, made by their first request of the scene.
    std::unique_ptr<GICounters> counters;
    std::unique_ptr<GIMap> map;
    // The minimap, made by Init.
    std::unique_ptr<GIMinimap> minimap;
    // The pause menu and the cheat pause, made by Init and kept for the whole scene.
    std::unique_ptr<GIPause> pause;
    std::unique_ptr<GIPauseOld> pauseOld;
    // The match's points sheet and pause menu, made with the pause menu.
    std::unique_ptr<GIPointsSheet> pointsSheet;
    std::unique_ptr<GIMultiInGame> multiInGame;
    // The world point under the map's cursor and whether the map wrote it this frame; set while the
    // map is shown (the command handler then takes its target from the map).
    cVector3 mapPoint;
    bool mapPointValid = false;
    bool mapShown = false;
    // Opens the map from a unit view (action 213) and closes it again (213 or back, 75).
    static constexpr int32_t kMapAction = 213;
    void HandleMapKey();
    // The objectives overlay, made on its first request of the scene (its key, or a script) and
    // kept for the scene, reading the local player's objectives.
    std::unique_ptr<GIObjectives> objectives;
    GIObjectives* ObjectivesOverlay();
    // Opens the closed overlay from a unit view with its key (action 200); once open, the
    // overlay's own update closes it again.
    void HandleObjectivesKey();
    // The formation overlay (layer 3, made on first use): opened for the controlled unit's
    // formation, and closed with the map when closeMap is set (the unit's view comes back).
    std::unique_ptr<GIFormation> formationScreen;
    void OpenFormation();
    // Empties layer 3 when it holds a screen and brings the unit's interface back; closeMap also
    // leaves the map; resetCamera takes the camera control out of the binoculars.
    void CloseOverlayLayers(bool closeMap, bool resetCamera);
    // Back to the unit view from the map.
    void CloseMap();
    // Shows the screens of the controlled unit's interface anew (one may have hidden itself) when
    // the view shows a unit interface.
    void RefreshUnitInterface();
    // The base interfaces of a carrier or airfield (INTF_AIRBASE) and of a shipyard (INTF_SHIPYARD):
    // opened for the controlled unit, and left back to its unit view once the view is settled.
    bool IsBaseInterface() const { return shownInterface == INTF_AIRBASE || shownInterface == INTF_SHIPYARD; }
    void OpenBaseInterface();
    void LeaveBaseInterface();
    // Set while the view runs inside a multiplayer session (the game object keeps it).
    bool inSession = false;

    // The last request has been carried out (interface and entity alike).
    bool IsSettled() const;
    // Carries out a request that is not carried out yet (not while the scene-start screen is up);
    // true when it did.
    bool CarryOutPendingSwitch();

private:
    bool mapBeforeShot = false;
    // Carries the request out: resolves it, shows the interface and reports it.
    void SwitchInterface();
    // Shows the view's screens of layer 1 and hides its others.
    void ShowLayerOne();

    // The request that was carried out last; the shown interface is what it resolved to.
    int32_t carriedInterface = INTF_NONE;
    std::unique_ptr<cClearingEntityLink> carriedEntity;

    // The entities of the requested and the shown interface; a removed entity lets go.
    std::unique_ptr<cClearingEntityLink> requestedEntity;
    std::unique_ptr<cClearingEntityLink> shownEntity;
};

extern std::unique_ptr<GVInGame> g_InGameView;
