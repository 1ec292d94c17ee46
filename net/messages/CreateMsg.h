#pragma once
// The entity creation message: when the host creates a network entity during a match, every
// client builds the same entity with the same id from it. The base carries what every unit has
// (id, class, parent, transform, party, race, name, formation, roles, a few state words); the
// derived classes (CreateMsgs.h) append what their kind of entity needs. Also the two records
// that several of them share: a unit's current order and an air base's slot lists.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "net/messages/NetEntMsg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

// One target of an order: a kind and an optional entity and position.
struct MOrderStateTarget {
    uint32_t kind = 0;
    bool hasEntity = false;
    uint16_t entityId = 0;
    bool hasPosition = false;
    cVector3 position;

    template <class S> void Transfer(S& s) {
        s.UInt(kind, 5);
        s.Bool(hasEntity);
        if (hasEntity) s.UInt(entityId, 13);
        s.Bool(hasPosition);
        if (!hasPosition) return;
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
    }
};

// A unit's current order: two flags, the order code and up to two targets (the count runs to 3).
struct MOrderStateRecord {
    bool firstFlag = false;
    bool secondFlag = false;
    uint32_t orderCode = 0;
    uint32_t targetCount = 0;
    MOrderStateTarget targetA;
    MOrderStateTarget targetB;

    template <class S> void Transfer(S& s) {
        s.Bool(firstFlag);
        s.Bool(secondFlag);
        s.UInt(orderCode, 9);
        s.UInt(targetCount, 2);
        if (targetCount >= 1) targetA.Transfer(s);
        if (targetCount >= 2) targetB.Transfer(s);
    }
};

// An air base's plane stock and slots.
struct MAirBaseRecord {
    static constexpr int32_t kMaxEntries = 63;

    struct StockEntry {
        uint32_t classId = 0;
        uint32_t amount = 0;
        uint32_t value = 0;
    };
    struct SlotEntry {
        uint32_t classId = 0;
        uint32_t planeCount = 0;
        uint32_t word = 0;
        uint16_t squadronId = 0;
        uint32_t status = 0;
    };

    uint32_t word = 0;
    std::vector<StockEntry> stock;
    std::vector<SlotEntry> slots;

    // False when a received count exceeds what the bits left hold.
    template <class S> bool Transfer(S& s) {
        s.UInt(word, 6);
        int32_t count = static_cast<int32_t>(std::min<size_t>(stock.size(), kMaxEntries));
        if (!s.Count(count, 6, kMaxEntries, 21)) return false;
        if constexpr (S::kReading) stock.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            StockEntry& entry = stock[static_cast<size_t>(i)];
            s.UInt(entry.classId, 10);
            s.UInt(entry.amount, 8);
            s.UInt(entry.value, 3);
        }
        count = static_cast<int32_t>(std::min<size_t>(slots.size(), kMaxEntries));
        if (!s.Count(count, 6, kMaxEntries, 35)) return false;
        if constexpr (S::kReading) slots.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            SlotEntry& entry = slots[static_cast<size_t>(i)];
            s.UInt(entry.classId, 10);
            s.UInt(entry.planeCount, 6);
            s.UInt(entry.word, 4);
            s.UInt(entry.squadronId, 12);
            s.UInt(entry.status, 3);
        }
        return true;
    }
};

// The optional entity id that ships and forts carry.
struct MCreateExtraRecord {
    bool hasEntity = false;
    uint16_t entityId = 0;

    template <class S> void Transfer(S& s) {
        s.Bool(hasEntity);
        if (hasEntity) s.UInt(entityId, 13);
    }
};

class MCreateMsg : public MNetEntMsg {
public:
    static constexpr int32_t kRoles = 9;
    // The list of float pairs has a 16-bit count.
    static constexpr int32_t kMaxPairs = 0xFFFF;
    // The formation kind whose members send an offset instead of their slot values.
    static constexpr uint32_t kOffsetFormation = 24;

    explicit MCreateMsg(uint8_t type);
    MULTIMSG_KINDS(MNetEntMsg, MT_CREATE)

    // The class's air-base record, or none.
    virtual MAirBaseRecord* GetAirBaseRecord() { return nullptr; }
    // The class's extra record (an optional entity id), or none.
    virtual MCreateExtraRecord* GetExtraRecord() { return nullptr; }

    MULTIMSG_IO {
        MNetEntMsg::Transfer(s);
        s.UInt(unitId, 12);
        s.UInt(classId, 10);
        s.UInt(parentId, 13);
        for (float* value : {&position.x, &position.y, &position.z, &rotation.x, &rotation.y, &rotation.z})
            s.Float(*value);
        s.Bool(active);
        s.UInt(supportMarker, 16);
        bool hasPairs = !pairs.empty();
        s.Bool(hasPairs);
        if (hasPairs) {
            int32_t count = static_cast<int32_t>(std::min<size_t>(pairs.size(), kMaxPairs));
            if (!s.Count(count, 16, kMaxPairs, 64)) return;
            if constexpr (S::kReading) pairs.assign(static_cast<size_t>(count), {});
            for (int32_t i = 0; i < count; ++i) {
                s.Float(pairs[static_cast<size_t>(i)].first);
                s.Float(pairs[static_cast<size_t>(i)].second);
            }
        } else if constexpr (S::kReading) {
            pairs.clear();
        }
        s.UInt(word, 2);
        // -1 travels as 0.
        uint32_t shifted = static_cast<uint32_t>(smallValue + 1);
        s.UInt(shifted, 4);
        if constexpr (S::kReading) smallValue = static_cast<int32_t>(shifted) - 1;
        bool ownersEqual =
            std::all_of(roleOwners.begin(), roleOwners.end(), [&](uint8_t owner) { return owner == roleOwners[0]; });
        s.Bool(ownersEqual);
        if (ownersEqual) {
            s.UInt(roleOwners[0], 7);
            if constexpr (S::kReading) roleOwners.fill(roleOwners[0]);
        } else {
            for (uint8_t& owner : roleOwners)
                s.UInt(owner, 7);
        }
        s.Bool(hasControllers);
        if (hasControllers)
            for (int8_t& controller : roleControllers)
                s.Int(controller, 7);
        s.UInt(party, 4);
        s.Bool(isType5);
        if (isType5) s.UInt(type5Value, 3);
        s.Bool(hasName);
        if (hasName) s.Text(name);
        s.UInt(race, 4);
        s.Bool(inFormation);
        if (inFormation) {
            s.UInt(formationKind, 8);
            s.UInt(formationByte, 8);
            s.UInt(leaderId, 12);
            s.Bool(isLeader);
            if (!isLeader) {
                const int32_t values = formationKind == kOffsetFormation ? 3 : 8;
                for (int32_t i = 0; i < values; ++i)
                    s.Float(formationPlace[static_cast<size_t>(i)]);
            }
        }
        bool hasScale = std::fabs(scale - 1.0f) > 0.0001f;
        s.Bool(hasScale);
        if (hasScale)
            s.Float(scale);
        else if constexpr (S::kReading)
            scale = 1.0f;
        s.Float(resourceUsage);
        s.UInt(ownerPlayer, 4);
    }

    // The network id of the entity to build.
    uint16_t unitId = 0;
    // Index of the entity's class in the class table.
    uint32_t classId = 0;
    // 0 for none.
    uint16_t parentId = 0;
    cVector3 position;
    // Rotation angles of the world matrix.
    cVector3 rotation;
    bool active = false;
    // Nonzero for units of the support manager.
    uint32_t supportMarker = 0;
    std::vector<std::pair<float, float>> pairs;
    uint32_t word = 0;
    int32_t smallValue = 1;
    // Roles 0 to 8: a player slot 0 to 7, 8 the computer, 9 nobody.
    std::array<uint8_t, kRoles> roleOwners{};
    // Absent for units of type code 42.
    bool hasControllers = true;
    std::array<int8_t, kRoles> roleControllers{};
    uint32_t party = 0;
    bool isType5 = false;
    uint32_t type5Value = 0;
    bool hasName = false;
    cString name;
    uint32_t race = 0;
    bool inFormation = false;
    uint32_t formationKind = 0;
    uint32_t formationByte = 0;
    uint16_t leaderId = 0;
    bool isLeader = false;
    // A member's offset (kind 24, three values) or its slot's four pairs of values.
    std::array<float, 8> formationPlace{};
    float scale = 1.0f;
    float resourceUsage = 0.0f;
    // A player slot, 9 for none.
    uint32_t ownerPlayer = 9;
};
