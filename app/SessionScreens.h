#pragma once
// What a host's screen and camera commands do where they arrive: the movie cameras' modes, ramps,
// walks and bars, the blackout, the counters addressed to this player, the music level and the
// unit a session selects for this player.
#include <cstdint>

class MMultiMsg;
class MMultiPlayer;

// Applies a received movie-camera, blackout, counter or unit-selection message to the in-game view's
// screens; false for a message of another kind (and true, doing nothing, without a running scene).
bool ApplySessionScreenMessage(MMultiMsg& message);
// The shift of a received movie-camera record's start: the message's step (the step of the
// packet that carried it) less this machine's, in seconds; 0 for a message without a step.
float ReceivedRecordDelay(int32_t messageTick);
// Registers the kind handlers of these messages with the session (the music level).
void RegisterSessionScreenHandlers(MMultiPlayer& session);
