#pragma once
// The warning manager's notices from other machines of a session: a peer's shot of ours hit
// (MT_HITMARKER), one of our buildings is under attack (MT_HITWARNING) and a voice-over another
// machine asked us to play (MT_VOICEOVER).
#include "core/String.h"

#include <cstdint>

class WarningManager;

void OnHitMarkerNotice(WarningManager& manager, bool damaging, bool friendly);
// 0 "commandbuildingplayer", 1 "commandbuildinglast", 2 "navalsupply" after "hitweareunderattack";
// any other kind reports nothing.
void OnHitWarningNotice(WarningManager& manager, uint32_t kind);
// DisplayMessage of the one id; an empty id reports nothing.
void OnVoiceOverNotice(WarningManager& manager, const cString& id);
