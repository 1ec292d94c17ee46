#include "net/NetEntity.h"

void MNetEntity::CreatePendingEntities() {
    pendingCreations.Record();
}
