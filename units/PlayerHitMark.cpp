#include "units/PlayerHitMark.h"

namespace {

PlayerHitMarkHook g_hook = nullptr;

} // namespace

void SetPlayerHitMarkHook(PlayerHitMarkHook hook) {
    g_hook = hook;
}

void ReportPlayerHitMark(const cVector3& attackerPosition) {
    if (g_hook) g_hook(attackerPosition);
}
