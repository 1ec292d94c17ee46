#pragma once
// A hit on the unit the player controls marks the screen edge it came from. The units report the
// attacker's position here; the in-game view, which sits above them, registers the receiver while
// it exists.
struct cVector3;

using PlayerHitMarkHook = void (*)(const cVector3& attackerPosition);

// Registers the receiver (null when it goes).
void SetPlayerHitMarkHook(PlayerHitMarkHook hook);
// Hands the attacker's world position to the receiver; nothing without one.
void ReportPlayerHitMark(const cVector3& attackerPosition);
