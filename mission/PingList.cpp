#include "mission/PingList.h"

#include "media/SoundBankCache.h"
#include "media/SoundContainer.h"
#include "media/SoundObject.h"
#include "media/SoundSystem.h"
#include "mission/MissionGameTime.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <string>

namespace {

using mission_time::GameTime;

const PlayerRecord* SlotPlayer(int32_t slot) {
    return g_World && slot >= 0 && slot < GameWorld::kSlots ? g_World->players[static_cast<size_t>(slot)] : nullptr;
}

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

} // namespace

cString MPingList::PingText(const char* name, int32_t kind, float x, float z) {
    std::string text = name ? name : "";
    text += " has pinged on <";
    text += std::to_string(static_cast<int32_t>(x / 100.0f));
    text += ",";
    text += std::to_string(static_cast<int32_t>(z / 100.0f));
    text += ">";
    if (kind == 1) text += " (attack)";
    if (kind == 2) text += " (defend)";
    return cString(text.c_str());
}

int32_t MPingList::CueRequests(int32_t cue) const {
    return cue >= 0 && cue < static_cast<int32_t>(cueRequests.size()) ? cueRequests[static_cast<size_t>(cue)] : 0;
}

void MPingList::RequestCue(int32_t cue) {
    ++cueRequests[static_cast<size_t>(cue)];
    const char* name = cue == kCueError ? kErrorSoundName : "sound/gui/start.fsb";
    cSoundSystem* system = cSoundSystem::Instance();
    cSoundContainer* container = cSoundContainer::Instance();
    if (!system || !container) return;
    cRefPtr<cSoundResource> sound = container->Find(cString(name));
    system->Play(sound.Get(), system->FindCategory(cString("InGameGUI")), -1, false);
}

bool MPingList::MayPing() const {
    return pingTime <= GameTime();
}

bool MPingList::SendMapPing(int32_t kind, float x, float z) {
    const float now = GameTime();
    if (pingTime > now) {
        RequestCue(kCueError);
        return false;
    }
    pingTime = now + kPingSeconds;
    if (!g_World || !g_World->HasLocalPlayerSlot()) return true;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    MPlayerPingMsg message;
    message.position = static_cast<uint32_t>(g_World->localPlayer);
    message.kind = static_cast<uint32_t>(kind) & 3u;
    message.x = x;
    message.z = z;
    if (SessionMode() == MMultiPlayer::kModeClient)
        g_World->session.SendToServer(message);
    else
        ReceiveMapPing(message);
    const cString text = PingText(local ? local->name : "", kind, x, z);
    const int32_t recipients = local && local->party != 0 ? 10 : 9;
    g_World->session.SendChat("", recipients, 4, text.CStr(), "", ~uint64_t{0});
    return true;
}

void MPingList::ReceiveMapPing(const MPlayerPingMsg& message) {
    int32_t player = static_cast<int32_t>(message.position);
    if (SessionMode() == MMultiPlayer::kModeHost) {
        if (message.sender) {
            // A client pings for its own slot only, whatever slot it names.
            player = -1;
            for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot)
                if (const PlayerRecord* record = SlotPlayer(slot); record && record->peer == message.sender)
                    player = slot;
            if (player < 0) return;
        }
        MPlayerPingMsg forwarded;
        forwarded.position = static_cast<uint32_t>(player);
        forwarded.kind = message.kind;
        forwarded.x = message.x;
        forwarded.z = message.z;
        g_World->session.SendToAll(forwarded);
    }
    if (!g_World || !g_World->HasLocalPlayerSlot()) return;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    const PlayerRecord* pinging = SlotPlayer(player);
    if (!local || !pinging || pinging->party != local->party) return;
    Append(player, static_cast<int32_t>(message.kind), message.x, message.z);
    RequestCue(kCueStart);
}

void MPingList::AddFakePing(int32_t kind, float x, float z) {
    Append(g_World ? g_World->localPlayer : -1, kind, x, z);
    RequestCue(kCueStart);
}

void MPingList::Append(int32_t player, int32_t kind, float x, float z) {
    pings.push_back({player, kind, x, z, GameTime() + kPingSeconds});
}

void MPingList::RemoveExpired() {
    const float now = GameTime();
    std::erase_if(pings, [now](const MapPing& ping) { return now >= ping.expiry; });
}
