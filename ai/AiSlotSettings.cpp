#include "ai/AiSlotSettings.h"

#include <array>
#include <cstddef>

namespace {

std::array<AiSlotSettings, AiSlotSettings::kSlots>& Records() {
    static std::array<AiSlotSettings, AiSlotSettings::kSlots> records;
    return records;
}

} // namespace

AiSlotSettings* AiSlotSettings::ForSlot(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return nullptr;
    return &Records()[static_cast<size_t>(slot)];
}

void AiSlotSettings::ResetAll() {
    Records().fill(AiSlotSettings{});
}
