// The names of the entity types, kill reasons and parties, and the type and targeting tests.
#include "core/text/TextHelpers.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"

namespace {

// Indexed by type code; the last, empty slot answers an empty name.
constexpr const char* kTypeNames[EntityType::kCount + 1] = {
    "NULL",
    "GAMEENTITY",
    "NETENTITY",
    "SCRIPTENTITY",
    "FRAGILE",
    "VEHICLE",
    "SHIP",
    "DESTROYER",
    "SUBMARINE",
    "MOTHERSHIP",
    "CRUISER",
    "CARGO",
    "LANDINGSHIP",
    "BATTLESHIP",
    "TORPEDOBOAT",
    "PLANE",
    "LEVELBOMBER",
    "TORPEDOBOMBER",
    "DIVEBOMBER",
    "FIGHTER",
    "RECONPLANE",
    "SMALLRECONPLANE",
    "LARGERECONPLANE",
    "KAMIKAZEPLANE",
    "PLANESQUADRON",
    "LANDVEHICLE",
    "LANDCONVOY",
    "LANDFORT",
    "COMMANDBUILDING",
    "LANDINGPOINT",
    "DEVICE",
    "DIRECTOR",
    "GUN",
    "RFS_GUN",
    "T_GUN",
    "RT_GUN",
    "ST_GUN",
    "BOMBPLATFORM",
    "MULTIBOMBPLATFORM",
    "DEPTHCHARGELAUNCHER",
    "CATAPULT",
    "BULLET",
    "BOMB",
    "TORPEDO",
    "DEPTHCHARGE",
    "DUMMYOBJECT",
    "DUMMYTARGET",
    "DUMMYKAMIKAZEPLANE",
    "DUMMYSUBMARINE",
    "PARATROOPER",
    "FLAKBULLET",
    "ROCKET",
    "WATERMINE",
    "DUMMYTARGET_VEHICLE",
    "STATIONARY",
    "FAKE",
    "FAKE_LANDVEHICLE",
    "FAKE_BOMB",
    "FAKE_SOLDIER",
    "FAKE_WRECK",
    "FAKE_BUOY",
    "FAKE_CLOUD",
    "FAKE_ANIM",
    "FAKE_PLANEPART",
    "FAKE_SHIPPART",
    "NAVPOINT",
    "MOVIECAMPOS",
    "MOVIECAMLOOKAT",
    "LANDSCAPE",
    "AIRFIELD",
    "SHIPYARD",
    "GAMEPATH",
    "ENTITYPATH",
    "NETPATH",
    "CAMERAPATH",
    "HIGHLVLAI",
    "CAMERAMOVER",
    "SPAWNPOINT",
    "CAMERAMOVER_BOMBCAMERA",
    "CAMERAMOVER_SUBMARINE",
    "CAMERAMOVER_SHIP",
    "CAMERAMOVER_PLANE",
    "CAMERAMOVER_LANDBASE",
    "CAMERAMOVER_AIRBASE",
    "CAMERAMOVER_MOVCAMNEW",
    "CAMERAMOVER_MOVCAM",
    "CAMERAMOVER_OBJCAM",
    "EDITORCAMERAMOVER",
    "SHIPPARTS",
    "EVENT",
    "TESTOBJ",
    "SIMPLEEFF",
    "PERIODEFF",
    "FREECAMERAPOS",
    "FOAM",
    "FOAMSOURCE",
    "",
};

constexpr const char* kKillReasonNames[] = {"none", "harm", "soft", "sell", "exitzone", "landed", "editor"};
constexpr const char* kPartyNames[] = {"Allied", "Axis", "Neutral"};

// The height below which a dummy vehicle target is out of reach of lenient targeting.
constexpr float kDummyVehicleTargetHeight = 50.0f;
// Share of the periscope level (below the surface) down to which a submarine can be targeted.
constexpr float kSubmarineTargetDepthShare = -0.25f;

// The class type code of a land fort's class. Fort classes come with the ground units; until then
// a fort stands for its own code.
int32_t FortClassTypeCode(const SEntity* fort) {
    return fort->TypeCode();
}

// Dead for the game.
bool IsRemoved(const SEntity* entity) {
    return entity->deadMeat;
}

} // namespace

const char* EntityTypeName(int32_t code) {
    return code >= 0 && code < EntityType::kCount ? kTypeNames[code] : "";
}

const char* KillReasonName(int32_t reason) {
    return reason >= 0 && reason < static_cast<int32_t>(std::size(kKillReasonNames)) ? kKillReasonNames[reason] : "";
}

const char* PartyName(int32_t party) {
    return party >= 0 && party < static_cast<int32_t>(std::size(kPartyNames)) ? kPartyNames[party] : "";
}

int32_t EntityTypeCodeFromName(const char* name) {
    const char* text = name ? name : "";
    for (int32_t code = 0; code <= EntityType::kCount; ++code)
        if (StrCmpNoCaseNull(kTypeNames[code], text) == 0) return code;
    return EntityType::kNull;
}

bool IsSubtypeCode(int32_t kind, int32_t code) {
    if (kind == EntityType::kShip)
        return code == 7 || code == 8 || code == 10 || code == 11 || code == 13 || code == 14;
    if (kind == EntityType::kPlane) return code >= 16 && code <= 23;
    return false;
}

bool SEntity::IsOfKind(const SEntity* entity, int32_t kind) {
    if (!entity) return false;
    if (entity->IsType(kind)) return true;
    if (entity->IsType(EntityType::kLandFort)) return IsSubtypeCode(kind, FortClassTypeCode(entity));
    return false;
}

bool SEntity::IsGroundTypeCode(int32_t code) {
    return (code >= 25 && code <= 28) || code == 54 || code == EntityType::kAirfield || code == EntityType::kShipyard;
}

bool SEntity::IsSurfaceShip(const SEntity* entity) {
    return entity && !IsRemoved(entity) && IsOfKind(entity, EntityType::kShip) &&
           !entity->IsType(EntityType::kSubmarine);
}

bool SEntity::IsAirUnit(const SEntity* entity) {
    return entity && !IsRemoved(entity) &&
           (entity->IsType(EntityType::kPlane) || entity->IsType(EntityType::kPlaneSquadron));
}

SEntity* SEntity::AsSubmarine(SEntity* entity) {
    return entity && entity->IsType(EntityType::kSubmarine) ? entity : nullptr;
}

SEntity* SEntity::AsLandFort(SEntity* entity) {
    return entity && entity->IsType(EntityType::kLandFort) ? entity : nullptr;
}

bool SEntity::IsTargetableBy(const SEntity* entity, bool lenient) {
    if (!entity || IsRemoved(entity)) return false;
    if (entity->IsType(EntityType::kPlane) || entity->IsType(EntityType::kPlaneSquadron)) return false;
    // The world matrix is a cache: reading the height may bring it up to date.
    SEntity* target = const_cast<SEntity*>(entity);
    if (target->IsType(EntityType::kShip)) {
        if (!target->IsType(EntityType::kSubmarine)) return true;
        const float level = cTargetingRules::SubmarinePeriscopeLevel();
        return target->GetWorldPosition().y > kSubmarineTargetDepthShare * level;
    }
    if (target->IsType(EntityType::kAirfield) || target->IsType(EntityType::kShipyard) ||
        target->IsType(EntityType::kCommandBuilding))
        return true;
    if (cTargetingRules::IsObjectiveEntity(target, g_World ? g_World->localPlayer : -1)) return true;
    if (!lenient) return false;
    if (target->IsType(EntityType::kDummyTargetVehicle))
        return target->GetWorldPosition().y > kDummyVehicleTargetHeight;
    if (target->IsType(EntityType::kLandFort)) return FortClassTypeCode(target) == EntityType::kLandFort;
    return false;
}
