// A kamikaze craft's detonation against the ship it rammed: a direct strike where the line through
// the contact meets the target's hull, and the blast round the craft.
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/Fragile.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "units/ReconLevels.h"
#include "net/messages/ShipMsgs.h"
#include "world/GameWorld.h"
#include "units/weapons/AreaBlast.h"
#include "world/entity/HitRecord.h"
#include "world/scene/EntityModel.h"

bool MShip::IsKamikazeBoat() const {
    const MShipClass* cls = ShipClass();
    return cls && cls->HasKamikazeDamage();
}

void MShip::SendKamikazeContact(const cVector3& point, MShip* other) {
    if (other == this) return;
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeClient) return;
    if (other && GetPartyRelation(party, other->party) != PartyRelation::kHostile) return;
    const auto detonate = [&point](MShip& boat, MShip* target) {
        // A boat goes off once: it keeps touching its target until its own end comes.
        if (!boat.IsKamikazeBoat() || !boat.active || boat.deadMeat || boat.frozen || boat.kamikazeDetonated) return;
        MShipKamikazeDetonateMsg message;
        message.entityId = boat.Id();
        // Against the shore or anything else that is no ship there is no target: only the blast.
        // Id 0 is never handed out.
        message.otherId = static_cast<uint16_t>(target ? target->Id() : 0);
        message.position = point - boat.GetWorldMatrix().Translation();
        MNetEntity::PostMessage(&boat, message,
                                MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    };
    detonate(*this, other);
    if (other) detonate(*other, this);
}

void MShip::DetonateKamikaze(SEntity* target, const cVector3& contact) {
    kamikazeDetonated = true;
    const MShipClass* cls = ShipClass();
    if (!cls) return;
    const cVector3 at = GetWorldMatrix().Translation();
    // The target is struck where the line through the contact meets its hull.
    auto* struck = dynamic_cast<MFragile*>(target);
    if (struck && struck->active && !struck->deadMeat && !struck->removalPending && !struck->frozen &&
        cls->kamikazeDamage > 0.0f) {
        if (MEntityModel* model = struck->EntityModel()) {
            HitRecord hit;
            if (model->SegmentTest(at, at + contact * 1000.0f, nullptr, hit)) {
                hit.hitEntity = struck;
                hit.damage = cls->kamikazeDamage;
                hit.centre = at;
                hit.range = cls->kamikazeBlastRange;
                hit.areaDamage = cls->kamikazeBlastDamage;
                hit.sourceEntity = this;
                // The detonation comes in a message handled inside the world step; like the blast,
                // the direct strike waits for the step's hit pass, which deals it on the main thread.
                SEntity::QueueHit(hit, contact);
            }
        }
    }
    // The blast reaches everything round the craft but the craft itself, which goes with it.
    if (cls->kamikazeBlastDamage > 0.0f)
        ProjectileHit(world, at, cls->kamikazeBlastRange, cls->kamikazeBlastDamage, this, this);
    if (cls->explosionEffect) {
        if (cEffect* effect = CreateEffectAt(cls->explosionEffect.Get(), at)) {
            effect->autoRelease = true;
            effect->Release();
        }
    }
}
