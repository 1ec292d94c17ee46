#pragma once
// One animated entity of a cut-scene: its key points (a Hermite curve through positions with
// handles, and a Catmull-Rom roll through the points' angles) and its timed actions. Each frame
// the cut-scene calls Update with its clock: the entity is placed on the curve, turned along the
// smoothed direction of travel and rolled, and the actions whose time has passed fire. An
// animation can hang its entity onto another animation's entity for a while and let it go again,
// each with a transition curve.
#include "camera/EngineMovieAction.h"
#include "camera/EngineMoviePoint.h"
#include "core/String.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class EngineMovie;
class SEntity;
class cTextWriter;

class EngineMovieAnimation {
public:
    enum : int32_t { kOwnCurve = 0, kAttaching = 1, kAttached = 2, kDetaching = 3 };
    static constexpr int32_t kHistory = 20;

    explicit EngineMovieAnimation(EngineMovie& movie) : movie(movie) {}
    virtual ~EngineMovieAnimation() = default;
    EngineMovieAnimation(const EngineMovieAnimation&) = delete;
    EngineMovieAnimation& operator=(const EngineMovieAnimation&) = delete;

    virtual bool IsCamera() const { return false; }
    virtual void ResolveEntity();
    virtual void Reset();
    virtual void Update(float t);
    virtual void StopActions();

    void SetEntityPath(const cString& path) { EntityPath = path; }
    using PointList = std::vector<EngineMoviePoint>;
    using ActionList = std::vector<std::unique_ptr<EngineMovieAction>>;

    // Keeps the points sorted by time; points of equal time stay in the order added.
    void AddPoint(const EngineMoviePoint& point);
    // Takes the action, sorted by time (equal times in the order added), then resets.
    void AddAction(std::unique_ptr<EngineMovieAction> action);
    // The reader's bulk forms: the lists as read, in file order, sorted once by time (equal times
    // keep file order) in place of a sorted insertion per element. SetActions does not reset: the
    // cut-scene resets every animation once it has read them all.
    void SetPoints(PointList points);
    void SetActions(ActionList actions);
    // The position at t on the own curve (lookAhead, or not attached) or the transition; sets Roll.
    cVector3 EvaluatePosition(float t, bool lookAhead);
    // The last point whose time is not above t; the first point when every point is later.
    PointList::const_iterator FindPointBefore(float t) const;
    float LastPointTime() const { return Points.empty() ? 0.0f : Points.back().ActivateTime; }
    void ProcessActions(float t);
    void BeginAttach(float transitionTime, EngineMovieAnimation& parent, const cVector3& offset, float t);
    void BeginDetach(float transitionTime, float t);
    // Writes the animation's block in the canonical layout.
    void Save(cTextWriter& out) const;

    const PointList& GetPoints() const { return Points; }
    const ActionList& GetActions() const { return Actions; }
    EngineMovie& Movie() const { return movie; }

    std::array<cVector3, kHistory> DirectionHistory{};
    SEntity* Entity = nullptr;
    cString EntityPath;
    // Radians, set by every curve evaluation.
    float Roll = 0.0f;
    int32_t AttachMode = kOwnCurve;
    float TransitionTime = 0.0f;
    EngineMovieAnimation* Parent = nullptr;
    EngineMoviePoint TransitionStart{0.0f};
    EngineMoviePoint TransitionEnd{0.0f};
    cVector3 AttachOffset;

protected:
    // Sorted by time, so a search for a time is a binary one.
    PointList Points;
    ActionList Actions;
    // The index of the next action to fire.
    size_t NextAction = 0;

private:
    cVector3 Segment(const EngineMoviePoint& p0, const EngineMoviePoint& p1, const EngineMoviePoint& p2,
                     const EngineMoviePoint& p3, float t);
    // The handles of a transition end: 200 x (p(time - 0.2) - p(time)) on the curve it lies on,
    // stored as points so that the tangent is -200 x that step back.
    void SetTransitionHandles(EngineMoviePoint& point, EngineMovieAnimation& curve, const cVector3& offset);
    void Place(SEntity& entity, const cVector3& position, cVector3 direction, float t);

    EngineMovie& movie;
};
