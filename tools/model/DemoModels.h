#pragma once
// The demo scene's models, built from procedural shapes, both landscapes of the demo mission:
// "models/terrain/demo.mmod" (a lit, textured yard with a door that opens, a skinned arm, a group
// of pillars and a camera) and "models/terrain/demo_island.mmod" (the island of
// tools/island/IslandShape.h, its ground of sand, grass and rock), with their textures.
#include "files/File.h"
#include "tools/model/ModelWriter.h"
#include "tools/model/ShapeKit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A growable in-memory file for the chunk writer, which seeks back to fill in chunk sizes.
class cByteSink : public cFile {
public:
    bool IsValid() override { return true; }
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return position; }
    uint32_t Read(void*, uint32_t, uint32_t* outCount = nullptr) override;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return static_cast<int64_t>(bytes.size()); }

    std::vector<uint8_t> bytes;

private:
    int64_t position = 0;
};

// The islands' ground material on the vertex and index range of the given subset: the ground shader
// "shaderfx/terrain/ground.mshd" with its textures in slots 0 to 3 (sand, grass, rock and the blend
// noise, "textures/ground_*.dds"), white.
sModelSubset GroundSubset(const sModelSubset& range);

// A named point list ("Aux": identifier and number, then the points) inside an open "Resource".
void PointList(cModelWriter& w, const char* identifier, int32_t number, const std::vector<cVector3>& points);

std::vector<uint8_t> BuildDemoModel();
std::vector<uint8_t> BuildDemoIsland();
// A tree for the foliage's instanced tree groups, "models/foliage/demo_tree.mmod".
std::vector<uint8_t> BuildDemoTree();
// The demo destroyer "units/destroyer/destroyer.mmod": a hull in a bow ("front") and a stern
// ("back") half, two break-off sections (bridge and funnel) with their intact, wreck and loose
// nodes, the hull's inside at the break ("hajobelso"), a propeller and a rudder, with the ship's
// named point lists.
std::vector<uint8_t> BuildDestroyer();
// The destroyer's gun turret "units/destroyer/destroyer_gun.mmod", standing on its mount's origin
// and facing +z.
std::vector<uint8_t> BuildDestroyerGun();
// The six floating pieces a sinking ship leaves, as (path below the data folder, bytes):
// "structures/vizen_lebego_dolgok/" borult_csonak, box, gumicsonak, vizihulla_02, debrish_01 and
// mentoov, each ".MMOD".
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildFloatingDebrisModels();
// The four crates that explosions throw as object particles, as (path below the data folder,
// bytes): "particles/models/crate01.mmod" to "crate04.mmod".
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildCrateModels();
// The decoration's models, as (path below the data folder, bytes): the wreck
// "wrecks/shore_wreck.mmod" with its "fire" points, the buoy "decoration/buoy_red.mmod", the ship
// part "debris/ship_plank.mmod", the plane part "debris/plane_wing.mmod", the lorry's wreck
// "wrecks/truck_wreck.mmod", the soldier figure "soldiers/sailor.mmod" (groups "idle", "run", "fire",
// "die" and a "fire" point) and the harbour's waving flag "decoration/harbour_flag.mmod".
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildDecorationModels();
// Each plane is built in the own side's paint and markings, or with enemy in the enemy's: the
// "_enemy" variant ("units/fighter/fighter_enemy.mmod" ...) that an enemy side's plane class loads.
// The demo fighter "units/fighter/fighter.mmod": fuselage, folding wings with ailerons, tail
// surfaces, a propeller (blurred and still) and a landing gear, animated through the group
// "default", with the plane's named points (collision probes, contrails, wheels).
std::vector<uint8_t> BuildFighter(bool enemy = false);
// The demo transport "units/transport/transport.mmod" that drops paratroopers: a long fuselage with
// a jump door, straight wings with two engines, tail surfaces and a landing gear, animated through
// the group "default", with the plane's named points.
std::vector<uint8_t> BuildTransport(bool enemy = false);
// The planes' inner cockpit ("belsocockpit") about the eye point, `width` the half width of its
// sills: in the plane's frame, drawn by the cockpit view.
sModelMesh BuildInnerCockpit(const cVector3& eye, float width);
// The demo's torpedo bomber "units/torpedobomber/torpedobomber.mmod" and dive bomber
// "units/divebomber/divebomber.mmod": the fighter's airframe in their own paint, with the torpedo or
// the bomb under the fuselage (node "load").
std::vector<uint8_t> BuildTorpedoBomber(bool enemy = false);
std::vector<uint8_t> BuildDiveBomber(bool enemy = false);
// The demo submarine "units/submarine/submarine.mmod": hull, tower, a periscope ("periszkop")
// resting in the tower, a propeller and a rudder, with the ship's named point lists.
std::vector<uint8_t> BuildSubmarine();
// The demo carrier "units/carrier/carrier.mmod": a 200 m hull under a flight deck at 12 m, an
// island, the deck elevator "elevator_2" (a 12 m platform resting in the deck), a propeller and a
// rudder, with the ship's point lists and the deck's "runwaycenter" and "liftexitpoint".
std::vector<uint8_t> BuildCarrier();
// The landing ship: a flat-bottomed hull, a bow ramp "rampa1" and the two "soldierbox" points.
std::vector<uint8_t> BuildLandingShip();
// The cargo ship "units/cargoship/cargoship.mmod": a full-bodied 120 m hull with three hatches and
// two derrick posts, the bridge house and funnel aft, a propeller and a rudder, with the ship's
// point lists.
std::vector<uint8_t> BuildCargoShip();
// The cargo ship's depth-charge thrower "units/cargoship/thrower.mmod" (its muzzle "fire" 0) and
// the charge that shows on it while it is loaded, "units/cargoship/depthcharge.mmod".
std::vector<uint8_t> BuildDepthChargeThrower();
std::vector<uint8_t> BuildLoadedDepthCharge();
// The target drogue "units/drogue/drogue.mmod" that a target tug drops: a striped sleeve under a
// parachute canopy (node "canopy"), whose first animation (group "default", one second) unfolds
// the canopy from a bundle to its full width.
std::vector<uint8_t> BuildTargetDrogue();
// The moored mine "units/watermine/watermine.mmod": a horned ball on the node "body", whose
// collision box (the zone "body") is what projectiles strike once the mine is armed.
std::vector<uint8_t> BuildWaterMine();
// The demo island's coastal fort "units/fort/coastfort.mmod": a bunker with a command post on its
// roof, each a convex collision part of the fort's physics body and a box of its hit zone "body",
// the mounts of its two guns ("slot" 0 and 1) and the places of its fire and secondary explosions
// ("fakeexplosion" 1 to 3).
std::vector<uint8_t> BuildCoastFort();
// The island's props that shots break, as (path below the data folder, bytes):
// "structures/props/fueltank.mmod" and "structures/props/hut.mmod", each standing as "damage1" with
// the hit zone "body", its ruin "damage2", its convex collision parts and its "explosion" point.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildPropModels();
// A model that shots break: "damage1" (the standing model and the hit zone "body" of hitParts),
// "damage2" (its ruin), "fizika" (its convex collision parts, which may be none) and its
// "explosion" point, in a bounding box from low to high.
std::vector<uint8_t> BuildBreakableModel(const char* name, const std::function<void(shapekit::cPartMesh&)>& standing,
                                         const std::function<void(shapekit::cPartMesh&)>& ruin,
                                         const std::vector<std::pair<cVector3, cVector3>>& hitParts,
                                         const std::vector<std::pair<cVector3, cVector3>>& convexParts,
                                         const cVector3& explosion, const cVector3& low, const cVector3& high);
// The island's command buildings, as (path below the data folder, bytes): the headquarters
// "units/commandbuilding/headquarters.mmod" (with convex parts) and the airfield's hangar
// "units/hangar/hangar.mmod" (none: planes taxi into it), each standing as "damage1" with the hit
// zone "body", its ruin "damage2" and its "explosion" point.
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildIslandBuildingModels();
// The island road's vehicles, as (path below the data folder, bytes): "units/truck/truck.mmod" with
// one exhaust and "units/armouredcar/armouredcar.mmod" with two (the chimney points "kemeny" 1, 2),
// each with the hit zone "body".
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildLandVehicleModels();
// The sky "sky/skybox.mmod": a sphere whose three parts carry the placeholder textures
// "skyboxdummy_a", "_b" and "_c" (upper sky, horizon band, lower half) for the skybox's sets.
std::vector<uint8_t> BuildSkybox();
// The textures the models name, as (path below the data folder, bytes).
std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildDemoTextures();
// Writes the models and textures below folder; false when a file cannot be written.
bool WriteDemoModels(const std::string& folder);
