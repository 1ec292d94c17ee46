#include "camera/EngineMovieAnimation.h"

#include "camera/DegreesToRadians.h"
#include "camera/EngineMovie.h"
#include "camera/EngineMovieHost.h"
#include "core/text/TextWriter.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

using camera_angle::kDegToRad;
// An attach or detach ends when the clock is this close to its end.
constexpr float kTransitionSlack = 0.04f;
// The curve ends this long before its last point, and the direction looks this far ahead.
constexpr float kEndMargin = 0.1f;
constexpr float kLookAhead = 0.099f;
// The handles of a transition end are taken from the curve this long before it.
constexpr float kHandleStep = 0.2f;
const cVector3 kLevelDirection{1.0f, 0.0f, 1.0f};

} // namespace

void EngineMovieAnimation::ResolveEntity() {
    if (SEntity* found = movie.FindEntityByName(EntityPath)) {
        // A group is driven through its owner unit.
        if (found->IsType(EntityType::kPlaneSquadron) && found->parent) found = found->parent;
        Entity = found;
        if (cEngineMovieHost* host = movie.Host()) host->MarkDriven(*found);
    }
    for (auto& action : Actions)
        if (action->KindInfo().ReferPathUsed) action->Target = movie.FindEntityByName(action->ReferPath);
}

void EngineMovieAnimation::Reset() {
    NextAction = 0;
    ResolveEntity();
    AttachMode = kOwnCurve;
}

void EngineMovieAnimation::StopActions() {
    for (auto& action : Actions)
        action->Stop(movie);
}

namespace {

// Time order with a time that is not a number after every other: a damaged file's NaN must not
// break the sort or the searches.
bool Earlier(float a, float b) {
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

bool PointEarlier(const EngineMoviePoint& a, const EngineMoviePoint& b) {
    return Earlier(a.ActivateTime, b.ActivateTime);
}

bool ActionEarlier(const std::unique_ptr<EngineMovieAction>& a, const std::unique_ptr<EngineMovieAction>& b) {
    return Earlier(a->ActivateTime, b->ActivateTime);
}

} // namespace

void EngineMovieAnimation::AddPoint(const EngineMoviePoint& point) {
    // Right after the last point whose time is not greater; a point in time order goes to the end.
    const auto at = std::upper_bound(Points.begin(), Points.end(), point, PointEarlier);
    Points.insert(at, point);
}

void EngineMovieAnimation::AddAction(std::unique_ptr<EngineMovieAction> action) {
    if (!action) return;
    const auto at = std::upper_bound(Actions.begin(), Actions.end(), action, ActionEarlier);
    Actions.insert(at, std::move(action));
    Reset();
}

void EngineMovieAnimation::SetPoints(PointList points) {
    std::stable_sort(points.begin(), points.end(), PointEarlier);
    Points = std::move(points);
}

void EngineMovieAnimation::SetActions(ActionList actions) {
    std::erase(actions, nullptr);
    std::stable_sort(actions.begin(), actions.end(), ActionEarlier);
    Actions = std::move(actions);
    NextAction = 0;
}

EngineMovieAnimation::PointList::const_iterator EngineMovieAnimation::FindPointBefore(float t) const {
    // The first point later than t; the one before it is the answer (the first when all are later).
    auto later = std::upper_bound(Points.begin(), Points.end(), t,
                                  [](float time, const EngineMoviePoint& p) { return Earlier(time, p.ActivateTime); });
    return later == Points.begin() ? later : std::prev(later);
}

cVector3 EngineMovieAnimation::Segment(const EngineMoviePoint& p0, const EngineMoviePoint& p1,
                                       const EngineMoviePoint& p2, const EngineMoviePoint& p3, float t) {
    const float s = ((t - p1.ActivateTime) / 100.0f) / ((p2.ActivateTime - p1.ActivateTime) / 100.0f);
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float a0 = p0.Alpha * kDegToRad;
    const float a1 = p1.Alpha * kDegToRad;
    const float a2 = p2.Alpha * kDegToRad;
    const float a3 = p3.Alpha * kDegToRad;
    Roll = 0.5f * (2.0f * a1 + (a2 - a0) * s + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * s2 +
                   (3.0f * a1 - a0 - 3.0f * a2 + a3) * s3);
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h01 = 3.0f * s2 - 2.0f * s3;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h11 = s3 - s2;
    return p1.PointPos * h00 + p2.PointPos * h01 + (p1.PointPos - p1.OutTangent) * h10 +
           (p2.PointPos - p2.InTangent) * h11;
}

cVector3 EngineMovieAnimation::EvaluatePosition(float t, bool lookAhead) {
    if (!lookAhead && TransitionEnd.ActivateTime <= t + kTransitionSlack) {
        if (AttachMode == kAttaching) {
            AttachMode = kAttached;
        } else if (AttachMode == kDetaching) {
            AttachMode = kOwnCurve;
            Parent = nullptr;
        }
    }
    if (AttachMode == kOwnCurve || lookAhead) {
        if (Points.empty()) return {};
        if (Points.size() == 1 || t > LastPointTime()) return Points.back().PointPos;
        // Before the first point the curve holds the first point.
        if (t < Points.front().ActivateTime) return Points.front().PointPos;
        auto p1 = FindPointBefore(t);
        auto p2 = std::next(p1);
        if (p2 == Points.end()) return p1->PointPos;
        auto p0 = p1 == Points.begin() ? p1 : std::prev(p1);
        auto p3 = std::next(p2) == Points.end() ? p2 : std::next(p2);
        return Segment(*p0, *p1, *p2, *p3, t);
    }
    if (AttachMode == kAttached) return AttachOffset;
    EngineMoviePoint p0(0.0f);
    EngineMoviePoint p3(0.0f);
    return Segment(p0, TransitionStart, TransitionEnd, p3, t);
}

void EngineMovieAnimation::Place(SEntity& entity, const cVector3& position, cVector3 direction, float t) {
    const EngineMovie::EntityFlags* flags = movie.FindFlags(entity);
    if (!(flags && flags->stay)) {
        const float level = direction.x * direction.x + direction.z * direction.z;
        if (flags && flags->takeOffAngle != 0.0f && level > 0.0f)
            direction.y = std::tan(flags->takeOffAngle * kDegToRad) / std::sqrt(level);
        entity.SetLocalFrame(position.x, position.y, position.z, direction.x, direction.y, direction.z, std::sin(Roll),
                             std::cos(Roll), 0.0f, t);
        entity.InvalidateWorldMatrix();
    }
    if (entity.IsType(EntityType::kVehicle))
        if (cEngineMovieHost* host = movie.Host()) host->SetUnitHidden(entity, flags && flags->hidden);
}

void EngineMovieAnimation::Update(float t) {
    if (Entity && Entity->frozen) Entity = nullptr;
    if (!Entity || Points.empty()) {
        ProcessActions(t);
        return;
    }
    cVector3 position;
    cVector3 direction;
    bool attached = AttachMode == kAttached;
    if (!attached) {
        if (t + kEndMargin > LastPointTime()) t = LastPointTime() - kEndMargin;
        position = EvaluatePosition(t, false);
        attached = AttachMode == kAttached;
    }
    if (attached) {
        position = (Parent && Parent->Entity ? Parent->Entity->GetWorldPosition() : cVector3{}) + AttachOffset;
        direction = kLevelDirection;
    } else {
        cVector3 target;
        const EngineMovie::EntityFlags* flags = movie.FindFlags(*Entity);
        auto next = std::next(FindPointBefore(t));
        if (Entity->IsType(EntityType::kShip) && flags && flags->moveToPoint && next != Points.end())
            target = next->PointPos;
        else
            target = EvaluatePosition(t + kLookAhead, true);
        cVector3 raw = target - position;
        if (raw == cVector3{}) raw = position;
        Vec3NormalizeTo(raw, raw);
        if (DirectionHistory[0] == cVector3{}) DirectionHistory.fill(raw);
        cVector3 sum = raw;
        for (const cVector3& past : DirectionHistory)
            sum = sum + past;
        direction = sum * (1.0f / static_cast<float>(kHistory + 1));
        for (int32_t i = 0; i + 1 < kHistory; ++i)
            DirectionHistory[static_cast<size_t>(i)] = DirectionHistory[static_cast<size_t>(i + 1)];
        DirectionHistory[kHistory - 1] = raw;
        if (direction.x == 0.0f && direction.z == 0.0f && (direction.y == 1.0f || direction.y == -1.0f))
            direction = kLevelDirection;
    }
    Place(*Entity, position, direction, t);
    ProcessActions(t);
}

void EngineMovieAnimation::ProcessActions(float t) {
    while (NextAction < Actions.size() && t > Actions[NextAction]->ActivateTime) {
        EngineMovieAction& action = *Actions[NextAction];
        ++NextAction;
        if (Entity && !Entity->frozen && !Entity->deadMeat) action.Execute(movie, *Entity);
    }
}

void EngineMovieAnimation::SetTransitionHandles(EngineMoviePoint& point, EngineMovieAnimation& curve,
                                                const cVector3& offset) {
    const cVector3 before = curve.EvaluatePosition(point.ActivateTime - kHandleStep, true) + offset;
    const cVector3 at = curve.EvaluatePosition(point.ActivateTime, true) + offset;
    // The tangent over the whole transition (its parameter runs 0 to 1 over TransitionTime).
    const cVector3 tangent = (at - before) * (TransitionTime / kHandleStep);
    point.InTangent = point.PointPos - tangent;
    point.OutTangent = point.PointPos - tangent;
}

void EngineMovieAnimation::BeginAttach(float transitionTime, EngineMovieAnimation& parent, const cVector3& offset,
                                       float t) {
    TransitionTime = transitionTime;
    TransitionStart = EngineMoviePoint(Entity ? Entity->GetWorldPosition() : EvaluatePosition(t, true), t);
    TransitionEnd = EngineMoviePoint(parent.EvaluatePosition(t + transitionTime, true) + offset, t + transitionTime);
    SetTransitionHandles(TransitionStart, *this, cVector3{});
    SetTransitionHandles(TransitionEnd, parent, offset);
    Parent = &parent;
    AttachOffset = offset;
    AttachMode = kAttaching;
}

void EngineMovieAnimation::BeginDetach(float transitionTime, float t) {
    if (!Parent) return;
    if (Entity) Entity->SetParent(nullptr);
    AttachMode = kOwnCurve;
    TransitionTime = transitionTime;
    TransitionStart = EngineMoviePoint(Parent->EvaluatePosition(t, true) + AttachOffset, t);
    TransitionEnd = EngineMoviePoint(EvaluatePosition(t + transitionTime, true), t + transitionTime);
    SetTransitionHandles(TransitionStart, *Parent, AttachOffset);
    SetTransitionHandles(TransitionEnd, *this, cVector3{});
    AttachOffset = cVector3{};
    AttachMode = kDetaching;
}

namespace {

void PrintVector(cTextWriter& out, const char* label, const cVector3& v) {
    out.Print(label);
    out.PrintFloat(v.x);
    out.Print(" ");
    out.PrintFloat(v.y);
    out.Print(" ");
    out.PrintFloat(v.z);
    out.PutControl(0);
}

void PrintFloatLine(cTextWriter& out, const char* label, float value) {
    out.Print(label);
    out.PrintFloat(value);
    out.PutControl(0);
}

void PrintQuoted(cTextWriter& out, const char* label, const cString& text) {
    out.Print(label);
    out.Print("\"");
    out.Print(text.CStr());
    out.PrintLine("\"");
}

void Open(cTextWriter& out, const char* line) {
    out.PrintLine(line);
    out.SetIndentLevel(out.IndentLevel() + 1);
}

void Close(cTextWriter& out) {
    out.SetIndentLevel(out.IndentLevel() - 1);
    out.PrintLine("}");
}

} // namespace

void EngineMovieAnimation::Save(cTextWriter& out) const {
    Open(out, "Animation {");
    PrintQuoted(out, "Entitypath: ", EntityPath);
    Open(out, "PointList {");
    for (const EngineMoviePoint& point : Points) {
        Open(out, "Point {");
        out.Print("PointType: ");
        out.PrintInt(point.PointType);
        out.PutControl(0);
        PrintFloatLine(out, "ActivateTime: ", point.ActivateTime);
        PrintQuoted(out, "Comment: ", point.Comment);
        PrintVector(out, "PointPos: ", point.PointPos);
        PrintFloatLine(out, "Alpha: ", point.Alpha);
        PrintVector(out, "InTangent: ", point.InTangent);
        PrintVector(out, "OutTangent: ", point.OutTangent);
        Close(out);
    }
    Close(out);
    Open(out, "ActionList {");
    for (const auto& action : Actions) {
        const EngineMovieActionKind& info = action->KindInfo();
        Open(out, "Action {");
        out.Print("Type: ");
        out.PrintLine(info.Name);
        PrintFloatLine(out, "ActivateTime: ", action->ActivateTime);
        PrintQuoted(out, "Comment: ", action->Comment);
        if (info.ReferPathUsed) PrintQuoted(out, "ReferPath : ", action->ReferPath);
        if (info.EnumUsed) PrintQuoted(out, "Enum : ", action->Enum);
        if (info.Num1Used) PrintFloatLine(out, "Num1 : ", action->Num1);
        if (info.Num2Used) PrintFloatLine(out, "Num2 : ", action->Num2);
        if (info.Num3Used) PrintFloatLine(out, "Num3 : ", action->Num3);
        if (info.OffsetUsed) {
            PrintFloatLine(out, "OffsetX : ", action->OffsetX);
            PrintFloatLine(out, "OffsetY : ", action->OffsetY);
            PrintFloatLine(out, "OffsetZ : ", action->OffsetZ);
        }
        Close(out);
    }
    Close(out);
    Close(out);
    out.PutControl(0);
}
