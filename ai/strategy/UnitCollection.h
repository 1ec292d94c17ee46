#pragma once
// The world in strategic terms: how strong each side is around a point, which units (or which
// classes a side may still spawn) it has as value records, and how a ship or a squadron is sent to
// a point.
#include "ai/strategy/AiUnitDesc.h"

#include <cstdint>
#include <string>
#include <vector>

class AiGroup;
class SEntity;
struct cVector3;

// Excludes world positions from a collection: a position for which Excludes answers true is left
// out.
class AiAreaFilter {
public:
    virtual ~AiAreaFilter() = default;
    virtual bool Excludes(const cVector3& position) const = 0;
};

// The spawn kinds of CollectSpawnableClasses.
namespace AiSpawnKind {
constexpr int32_t kAny = -1;
constexpr int32_t kDestroyer = 0;
constexpr int32_t kLightCruiser = 1;
constexpr int32_t kHeavyCruiser = 2;
constexpr int32_t kBattleship = 3;
constexpr int32_t kTorpedoBoat = 4;
constexpr int32_t kSubmarine = 5;
constexpr int32_t kPlane = 6;
} // namespace AiSpawnKind

// The other side of a party: 1 for 0, else 0.
int32_t OtherSide(int32_t party);
// The sum over the party's units of their unit-type weight, in full within the block's
// "PartyPresence_DistanceMin" of the point, fading to nothing at "PartyPresence_DistanceMax".
float GetPartyPresence(const cVector3& point, int32_t party);
// The party's presence less the other side's.
float GetPresenceBalance(const cVector3& point, int32_t party);
// Appends the records of the party's ships, squadrons and land forts (without land forts, airfields
// and shipyards when excludeBases).
void CollectPartyUnits(int32_t party, std::vector<AiUnitDesc>& descs, const AiAreaFilter* area, bool excludeBases);
// Appends a record per class that an active spawn point of the side still offers and that matches
// the kind.
void CollectSpawnableClasses(int32_t side, std::vector<AiUnitDesc>& descs, const AiAreaFilter* area, int32_t kind);
// Spawnable classes first, then existing units.
void CollectForSide(int32_t side, bool withSpawnable, bool withUnits, std::vector<AiUnitDesc>& descs,
                    const AiAreaFilter* area, int32_t kind);
void CollectAiGroupMembers(const AiGroup& group, std::vector<AiUnitDesc>& descs, int32_t armedQuery);
float GetAiGroupSlowestSpeed(const AiGroup& group);
// The value of the first group's members against the second's (armed query 1); 0 when either has
// no members.
float AiGroupVsAiGroupValue(const AiGroup& group, const AiGroup& other, bool withPenalties, float distance,
                            std::string* text, bool scaleExisting, float existingMul);
// Sends a ship or a squadron a "moveto" order towards the point (a ship's point pushed out of the
// avoid zones it keeps clear of); nothing within 80 m, nothing for other units.
void MoveUnitTo(SEntity* unit, const cVector3& point);
