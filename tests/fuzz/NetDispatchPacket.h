#pragma once
// Reads the input as a packet body of messages, as the receive path does, and hands every entity
// message to the network entities' dispatch at the present tick, with three fixture units that
// its ids may name; the creation messages it takes are built at once, as the world step does, and
// whatever they built is torn down with the input.
// Shared by the fuzz target FuzzNetDispatch and the tests that feed it chosen packets.
#include "core/BitReader.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "units/Fragile.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline int RunNetDispatchPacket(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;
    struct cUnit : MFragile {
        cUnit() {
            initialised = true;
            active = true;
            maxHP = hp = 100.0f;
        }
    };
    GetWorldClock().stepCounter = 1000;
    {
        std::vector<std::unique_ptr<cUnit>> units;
        for (int32_t i = 0; i < 3; ++i)
            units.push_back(std::make_unique<cUnit>());
        cBitReader reader(data, static_cast<int32_t>(size));
        while (reader.GetPosition() + 8 <= bits) {
            std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
            if (!message) break;
            if (!message->IsKindOf(MT_NETENT)) continue;
            message->tick = MNetEntity::GetCurrentTick();
            int32_t result = 0;
            MNetEntity::DispatchNetMessage(*message, result);
            // A taken message belongs to the pending queue now.
            if (result == 1) (void)message.release();
            MNetEntity::ProcessPendingCreates();
            ++GetWorldClock().stepCounter;
        }
        // The entities the creations built: every network part that is not a fixture unit's.
        std::vector<SEntity*> built;
        for (MNetEntity* net : MNetEntity::All()) {
            SEntity* owner = net->Owner();
            const bool fixture = std::any_of(units.begin(), units.end(),
                                             [owner](const std::unique_ptr<cUnit>& u) { return u.get() == owner; });
            if (owner && !fixture) built.push_back(owner);
        }
        for (SEntity* entity : built)
            delete entity;
    }
    GetWorldClock().stepCounter = 0;
    return 0;
}
