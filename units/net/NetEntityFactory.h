#pragma once
// The units' side of the creation messages: the common fields a unit puts into its creation
// message, and the entity a received creation message builds. The messages stay plain data; the
// code that sends or receives them calls here.
#include <cstdint>
#include <memory>

class MBombCreateMsg;
class MCreateMsg;
class SEntity;

class MNetEntityFactory {
public:
    // Fills the message's common fields from the unit: its id, class, transform, scale, active
    // flag, type tests, parent and (with carryName) its name. Without a unit only the class is set.
    static void FillFrom(MCreateMsg& message, int32_t classId, SEntity* unit, bool carryName);
    // Builds the announced entity with the unit id and the carried name, by the message's kind;
    // none when the class id names no class (the creation handler decides what then).
    static std::unique_ptr<SEntity> CreateEntity(const MCreateMsg& message);
    // A built entity takes the message's party, race, roles and owner; values that name no slot
    // are left as they were.
    static void ApplyCommonFields(const MCreateMsg& message, SEntity& entity);
    // A built vehicle takes the formation the message carries: a leader gets a formation of the
    // carried kind (laid out by the carried shape table when it names one); a member joins the
    // formation of the carried leader when that exists and takes its carried station. Nothing for
    // a message without a formation.
    static void ApplyFormation(const MCreateMsg& message, SEntity& entity);
    // Gives a projectile the fields of its kind's message: a bomb-type entity takes its state
    // (race, matrix, velocity, flying, owner) and its kind's own fields; a torpedo the run's
    // heading, depth and target.
    static void ApplyToProjectile(const MBombCreateMsg& message, SEntity& projectile);
    // The bomb-type projectile a received MT_BOMB_CREATE (or a derived kind's message) makes, made
    // by its projectile class and brought to the present tick (currentTick, 16 bits); none when
    // the class index names no prepared bomb-type class.
    static SEntity* CreateProjectile(const MBombCreateMsg& message, int32_t currentTick);
    // A carried projectile (one that does not fly yet) goes under the parent the message names,
    // keeping its world placement; a flying one, or one whose parent is missing, stays in the
    // world's root.
    static void HangUnderParent(SEntity& projectile, uint16_t parentId);

private:
    // The creation every kind starts with: the class of the class id builds the unit.
    static std::unique_ptr<SEntity> CreateStandardEntity(const MCreateMsg& message);
};
