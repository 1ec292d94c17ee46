#include "world/WarningNotices.h"

#include "world/WarningManager.h"
#include "world/WarningMessage.h"

#include <memory>

void OnHitMarkerNotice(WarningManager& manager, bool damaging, bool friendly) {
    manager.OnHitMarker(damaging, friendly);
}

void OnHitWarningNotice(WarningManager& manager, uint32_t kind) {
    static const char* const kinds[] = {"commandbuildingplayer", "commandbuildinglast", "navalsupply"};
    if (kind >= 3) return;
    manager.Report(std::make_unique<TextWarning>(cString("hitweareunderattack").Concat(cString(kinds[kind]))));
}

void OnVoiceOverNotice(WarningManager& manager, const cString& id) {
    if (id.Length() == 0) return;
    manager.DisplayMessage({id});
}
