// Script functions that report warnings to the player and switch them on and off.
#include "bindings/BindingFrame.h"
#include "net/PlayerRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

#include <vector>

namespace {

// A text is a list of one; a table gives its values as text in iteration order (values that are no
// text are skipped).
std::vector<cString> TextList(const cScriptValue& value) {
    std::vector<cString> texts;
    if (value.IsString() || value.IsNumber()) {
        texts.emplace_back(value.ToString());
    } else if (value.IsTable()) {
        cScriptValue key, element;
        for (bool more = value.First(key, element); more; more = value.Next(key, element))
            if (element.IsString() || element.IsNumber()) texts.emplace_back(element.ToString());
    }
    return texts;
}

} // namespace

SCRIPT_BINDING(EnableMessages) {
    // (flag) switches every warning, (entity, flag) the entity's; no flag counts as true.
    if (f.Count() >= 2) {
        SEntity* entity = f.Entity(0);
        if (entity) GetWarningManager()->EnableMessages(entity, f.Bool(1));
        return 0;
    }
    GetWarningManager()->EnableMessages(nullptr, f.Count() == 0 || f.Bool(0));
    return 0;
}

SCRIPT_BINDING(DisplayMessage) {
    // A leading integer names the player; without it the ids come first and concern the local one.
    int32_t first = 0;
    int32_t playerIndex = g_World ? g_World->LocalPosition() : -1;
    if (f.Count() > 0 && f.At(0).IsNumber() && f.At(0).IsInteger()) {
        playerIndex = f.Integer(0);
        first = 1;
    }
    const std::vector<cString> ids = TextList(f.At(first));
    SEntity* a = f.Count() > first + 1 ? f.OptionalEntity(first + 1) : nullptr;
    SEntity* b = f.Count() > first + 2 ? f.OptionalEntity(first + 2) : nullptr;
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    if (playerIndex == local) {
        GetWarningManager()->DisplayMessage(ids, a, b);
        return 0;
    }
    // Another player's voice-over goes to that player's machine: the first text alone, to a human
    // player in use with a connection. Slots outside 0..7 and an empty list send nothing.
    if (!g_World || ids.empty() || playerIndex < 0 || playerIndex >= GameWorld::kSlots) return 0;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(playerIndex)];
    if (!player || !player->IsHuman() || !player->peer) return 0;
    MVoiceOverMsg message(ids.front());
    g_World->session.SendToPeer(player->peer, message);
    return 0;
}

SCRIPT_BINDING(OverrideMessage) {
    const std::vector<cString> texts = TextList(f.At(0));
    SEntity* sender = f.Count() > 1 ? f.OptionalEntity(1) : nullptr;
    SEntity* receiver = f.Count() > 2 ? f.OptionalEntity(2) : nullptr;
    GetWarningManager()->OverrideMessage(texts, sender, receiver);
    return 0;
}
