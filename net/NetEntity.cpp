#include "net/NetEntity.h"

void MNetEntity::CreatePendingEntities() {
    pendingCreations.Record();
}

void MNetEntity::AddPresentPlayers(SEntity*) {
    presentPlayerAdds.Record();
}

void MNetEntity::ApplyHit(SEntity*, HitRecord&) {
    appliedHits.Record();
}

void MNetEntity::PostMessage(SEntity*, const MNetEntMsg&, int32_t) {
    postedMessages.Record();
}
