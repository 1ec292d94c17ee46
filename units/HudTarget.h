#pragma once
// Whether the HUD has a current target: the throw factor of the player's gunnery grows faster with
// one. The units ask here; the in-game view, which sits above them, registers the answer while it
// exists.
using HudTargetQuery = bool (*)();

// Registers the answer (null when it goes).
void SetHudTargetQuery(HudTargetQuery query);
// False without a registered answer.
bool HudHasTarget();
