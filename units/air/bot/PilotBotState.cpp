#include "units/air/bot/PilotBotState.h"

void PilotBotState::ResizeLinks(int32_t count) {
    links.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

SEntity* PilotBotState::LinkedEntity(int32_t slot) const {
    if (slot < 0 || slot >= LinkCount()) return nullptr;
    const auto& link = links[static_cast<size_t>(slot)];
    return link ? link->Target() : nullptr;
}

void PilotBotState::SetLink(int32_t slot, SEntity* entity) {
    if (slot < 0 || slot >= LinkCount()) return;
    // A link is bound to its entity for life: another entity takes a new one.
    auto& link = links[static_cast<size_t>(slot)];
    if (!entity)
        link.reset();
    else if (!link || link->Target() != entity)
        link = std::make_unique<cClearingEntityLink>(entity);
}
