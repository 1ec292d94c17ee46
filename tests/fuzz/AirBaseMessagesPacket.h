#pragma once
// Reads the input as an air-base creation record followed by a packet body of messages, as a
// client meets them: the record builds a fixture airfield's base, every air-base message is handed
// to it (those whose gate holds), and the base steps after each; the airfield's and the carrier's
// creation messages rebuild the base.
// Shared by the fuzz target FuzzAirBaseMessages and the seeds' writer.
#include "core/BitReader.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/NetEntMsg.h"
#include "units/bases/AirBase.h"
#include "units/bases/Airfield.h"

#include <cstddef>
#include <cstdint>
#include <memory>

inline int RunAirBaseMessagePacket(const uint8_t* data, size_t size) {
    // A packet holds at most 1,124 bytes.
    if (size > 1124) size = 1124;
    const int32_t bits = static_cast<int32_t>(size) * 8;
    auto field = std::make_unique<MAirfield>();
    field->SetName("fuzzfield");
    MAirBase& base = field->AirBasePart();
    base.SetSlotCount(4);
    cBitReader reader(data, static_cast<int32_t>(size));
    AirBaseCreateState state;
    if (state.Read(reader)) base.InitFromCreateState(state);
    while (reader.GetPosition() + 8 <= bits && !reader.HasReadPastEnd()) {
        std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
        if (!message) break;
        // The creation messages of both bases rebuild the base; the airfield's also sizes its
        // runway.
        if (message->type == MT_AIRFIELD_CREATE) {
            field->ApplyCreateMessage(static_cast<const MAirfieldCreateMsg&>(*message));
            field->Load();
            continue;
        }
        if (message->type == MT_MOTHERSHIP_CREATE) {
            AirBaseCreateState record;
            record.FromRecord(static_cast<const MMothershipCreateMsg&>(*message).airBase);
            base.InitFromCreateState(record);
            continue;
        }
        if (message->type < MT_AIRBASE_SETSLOT || message->type > MT_AIRBASE_DOLAUNCHSLOT) continue;
        if (!message->CanProcess()) continue;
        base.HandleMessage(static_cast<const MNetEntMsg&>(*message));
        base.Update(0.05f);
    }
    return 0;
}
