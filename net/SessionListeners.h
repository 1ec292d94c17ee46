#pragma once
// The players who listen to a speaker of the session: every seated player but the speaker and the
// excepted machine who did not mute the speaker; the party version only that party's players, and
// of them only those the speaker did not mute either. Captured voice and chat lines both go to them.
#include <cstdint>

class MMultiMsg;
class MMultiPlayer;
class MNetworkPeer;

void SendToListeners(MMultiPlayer& session, MMultiMsg& message, uint64_t speakerId, const MNetworkPeer* exceptPeer);
void SendToPartyListeners(MMultiPlayer& session, int32_t party, MMultiMsg& message, uint64_t speakerId,
                          const MNetworkPeer* exceptPeer);
