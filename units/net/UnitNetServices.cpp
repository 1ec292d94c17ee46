#include "units/net/UnitNetServices.h"

#include "units/net/NetEntity.h"

#include "net/MultiPlayer.h"
#include "net/messages/MessageTypes.h"

MUnitNetServices::MUnitNetServices() : previous(Current()) {
    SetCurrent(this);
}

MUnitNetServices::~MUnitNetServices() {
    if (Current() == this) SetCurrent(previous);
}

void MUnitNetServices::PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) {
    MNetEntity::PostMessage(entity, message, flags);
}

void MUnitNetServices::CreatePendingEntities() {
    MNetEntity::CreatePendingEntities();
}

void MUnitNetServices::AddPresentPlayers(SEntity* entity) {
    MNetEntity::AddPresentPlayers(entity);
}

void MUnitNetServices::ApplyHit(SEntity* entity, HitRecord& hit) {
    MNetEntity::ApplyHit(entity, hit);
}

void MUnitNetServices::PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t flags) {
    MNetEntity::PostCommand(entity, order, target, flags);
}

void MUnitNetServices::Attach(MMultiPlayer& session) {
    session.SetKindHandler(MT_NETENT, [](MMultiMsg& message, int32_t& result) { MNetEntity::DispatchNetMessage(message, result); });
}

void MUnitNetServices::Detach(MMultiPlayer& session) {
    session.SetKindHandler(MT_NETENT, {});
}

void MUnitNetServices::StepEntities() {
    const MMultiPlayer* session = MNetEntity::Session();
    if (!session || session->Mode() != MMultiPlayer::kModeHost) return;
    MNetEntity::AnnounceNewObservers();
    MNetEntity::ReplicateAll();
}
