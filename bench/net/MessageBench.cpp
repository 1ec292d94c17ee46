// A packet body of typical messages (ship and plane states, gun fire, a ship's creation), about
// 896 bytes, encoded and decoded through the message classes and the factory, against memcpy of
// the same bytes. Encoding must not touch the heap.
#include "bench/support/HeapAllocations.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/PlaneMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "net/messages/WeaponMsgs.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kBodyBytes = 896;
constexpr int32_t kCapacity = 1124;

// The repeating mix of the body.
std::vector<std::unique_ptr<MMultiMsg>> TypicalMessages() {
    std::vector<std::unique_ptr<MMultiMsg>> mix;
    auto ship = std::make_unique<MShipSyncMsg>();
    ship->entityId = 120;
    ship->x = 1523.5f;
    ship->z = -8840.25f;
    ship->heading = 1.2f;
    ship->velocityX = 7.5f;
    ship->velocityZ = -3.0f;
    mix.push_back(std::move(ship));
    auto plane = std::make_unique<MPlaneSyncMsg>();
    plane->entityId = 812;
    plane->position = {2000.0f, 450.0f, -1200.0f};
    plane->orientation = {0.1f, -0.4f, 1.3f};
    plane->velocity = {45.0f, -2.0f, 110.0f};
    plane->angularVelocity = {0.2f, 0.05f, -0.7f};
    plane->changed.fill(true);
    plane->state = 6;
    mix.push_back(std::move(plane));
    auto fire = std::make_unique<MGunFireMsg>(uint16_t{77});
    fire->entityId = 121;
    mix.push_back(std::move(fire));
    auto fireAgain = std::make_unique<MGunFireMsg>(uint16_t{78});
    fireAgain->entityId = 122;
    mix.push_back(std::move(fireAgain));
    auto create = std::make_unique<MShipCreateMsg>();
    create->unitId = 900;
    create->classId = 33;
    create->position = {100.0f, 0.0f, 200.0f};
    create->hasName = true;
    create->name = "Kongo";
    mix.push_back(std::move(create));
    return mix;
}

// The messages, cycling through the mix, that fill the body.
struct Body {
    std::vector<std::unique_ptr<MMultiMsg>> mix = TypicalMessages();
    std::vector<MMultiMsg*> messages;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kCapacity, 0);
    int32_t size = 0;

    Body() {
        cBitWriter writer(bytes.data(), kCapacity);
        for (size_t i = 0; writer.GetBytesUsed() < kBodyBytes; ++i) {
            MMultiMsg* message = mix[i % mix.size()].get();
            message->Write(writer);
            messages.push_back(message);
        }
        size = writer.GetBytesUsed();
    }
};

void EncodeMessages(benchmark::State& state) {
    Body body;
    std::vector<uint8_t> out(kCapacity);
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        cBitWriter writer(out.data(), kCapacity);
        for (MMultiMsg* message : body.messages)
            message->Write(writer);
        benchmark::DoNotOptimize(out.data());
    }
    if (HeapAllocations() != before) state.SkipWithError("encoding allocated");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(body.messages.size()));
    state.SetBytesProcessed(state.iterations() * body.size);
}

void DecodeMessages(benchmark::State& state) {
    Body body;
    size_t decoded = 0;
    for (auto _ : state) {
        cBitReader reader(body.bytes.data(), body.size);
        decoded = 0;
        while (std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader)) {
            benchmark::DoNotOptimize(message.get());
            if (++decoded == body.messages.size()) break;
        }
    }
    if (decoded != body.messages.size()) state.SkipWithError("decoding stopped early");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(body.messages.size()));
    state.SetBytesProcessed(state.iterations() * body.size);
}

void CopyBody(benchmark::State& state) {
    Body body;
    std::vector<uint8_t> out(kCapacity);
    for (auto _ : state) {
        std::memcpy(out.data(), body.bytes.data(), static_cast<size_t>(body.size));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(body.messages.size()));
    state.SetBytesProcessed(state.iterations() * body.size);
}

} // namespace

BENCHMARK(EncodeMessages)->Name("MessageBody/Encode");
BENCHMARK(DecodeMessages)->Name("MessageBody/Decode");
BENCHMARK(CopyBody)->Name("MessageBody/memcpy");
