#include "units/weapons/FlakBulletEntity.h"

#include "core/properties/PropertySink.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/ReconLevels.h"
#include "units/devices/BulletGenParam.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/LeadPrediction.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The kinds a fuse takes: planes, torpedo boats and landing ships.
constexpr int32_t kFuseKinds[] = {EntityType::kPlane, 14, 12};

} // namespace

MFlakBulletEntity* MFlakBulletEntity::Create(MBulletClass& bulletClass, WorldOperator* world,
                                             const cWaterEnvironment* water, int32_t party, const cVector3& position,
                                             const cVector3& direction, bool tracer, bool nearPlayer,
                                             const MFlakGenParam* genParam) {
    auto* shell = new MFlakBulletEntity();
    shell->distErr = bulletClass.blastRange * (genParam ? genParam->distErr : 0.0f);
    Launch(shell, bulletClass, world, water, party, position, direction, tracer, nearPlayer);
    return shell;
}

float MFlakBulletEntity::ArmTime(const MBulletClass* bulletClass) {
    if (!bulletClass || !(bulletClass->v0 > 0.0f)) return FLT_MAX;
    return bulletClass->minRange / bulletClass->v0;
}

float MFlakBulletEntity::SearchRadius2(float w, float blastRange) {
    const float r = 0.5f * w + 2.0f * blastRange;
    return std::min(r * r, kSearchCap2);
}

void MFlakBulletEntity::Advance(float dt) {
    if (ended || removalPending) return;
    const cVector3 previous = part.previousPosition;
    const cVector3 position = GetWorldPosition();
    if (bulletClass && part.flyTime + ClassTime(dt) > bulletClass->flyTime) {
        fuseTarget.reset();
        Blast();
        return;
    }
    if (part.flyTime > ArmTime(bulletClass) && ClassTime(dt) != 0.0f && StepFuse(previous, position)) return;
    MBulletEntity::Advance(dt);
}

bool MFlakBulletEntity::StepFuse(const cVector3& previous, const cVector3& position) {
    const cVector3 step = position - previous;
    const float w = step.Length();
    if (!(w > 0.0f)) return false;
    const cVector3 dir = step * (1.0f / w);
    if (!shouldBlast && world) {
        const cVector3 mid = previous + step * 0.5f;
        const float r2 = SearchRadius2(w, bulletClass ? bulletClass->blastRange : 0.0f);
        for (int32_t kind : kFuseKinds)
            for (SEntity* e : world->TypeList(kind)) {
                if (!e->IsType(EntityType::kVehicle) || !e->CheckStateFlags() ||
                    GetPartyRelation(party, e->party) != PartyRelation::kHostile)
                    continue;
                const cVector3 d = e->GetWorldPosition() - mid;
                const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
                if (!(d2 < r2) || !(d2 < minDist2)) continue;
                shouldBlast = true;
                fuseTarget = std::make_unique<cClearingEntityLink>(e);
                minDist2 = d2;
                cVector3 meeting;
                float distance = 0.0f;
                PredictInterceptPoint(position, *e, bulletClass ? bulletClass->v0 : 0.0f, {}, meeting, distance);
                const cVector3 ahead = meeting - previous;
                blastDist = std::max(distErr + ahead.x * dir.x + ahead.y * dir.y + ahead.z * dir.z, 0.0f);
            }
    }
    if (!shouldBlast) return false;
    if (w >= blastDist) {
        const cVector3 point = previous + dir * blastDist;
        cMatrix4 frame = localMatrix;
        frame.m[3][0] = point.x;
        frame.m[3][1] = point.y;
        frame.m[3][2] = point.z;
        SetLocalMatrix(frame);
        part.lastPosition = point;
        Blast();
        return true;
    }
    blastDist -= w;
    return false;
}

void MFlakBulletEntity::Blast() {
    const cVector3 point = GetWorldPosition();
    // Damage is the host's (and single play's) business.
    if (ProjectileScene::FromGame().sessionMode != 2)
        ProjectileClassBlast(world, bulletClass, point, part.Owner(), part.Owner());
    burstPoint = point;
    burst = true;
    ended = true;
    part.ReleaseTrails(point);
    NotifyRemoved();
    Remove(KillReason::kHarm);
}

void MFlakBulletEntity::Save(cPropertySink& sink) const {
    MBulletEntity::Save(sink);
    sink.BeginTable("_flakBullet");
    sink.WriteField("minDist2", cTypedValue::Float(minDist2));
    sink.WriteField("shouldBlast", cTypedValue::Bool(shouldBlast));
    sink.WriteField("blastDist", cTypedValue::Float(blastDist));
    sink.WriteField("distErr", cTypedValue::Float(distErr));
    sink.EndTable();
}

void MFlakBulletEntity::ReadSaveRecord(const cScriptValue& record) {
    MBulletEntity::ReadSaveRecord(record);
    const cScriptValue flak = record.Field("_flakBullet");
    auto number = [&flak](const char* key, float& value) {
        const float read = flak.Field(key).ToFloatOr(value);
        if (std::isfinite(read)) value = read;
    };
    number("minDist2", minDist2);
    number("blastDist", blastDist);
    number("distErr", distErr);
    shouldBlast = flak.Field("shouldBlast").ToBoolOr(false);
    blastDist = std::max(blastDist, 0.0f);
}
