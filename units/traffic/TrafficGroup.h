#pragma once
// A procession of land vehicles or soldiers along a path: rows spaced by a gap, each row holding
// a number of columns side by side, moving at a steady speed. Nothing is simulated: every frame the
// rows are placed again from the traffic time integrated so far, so a slot stands at the same
// place for the same time whether or not its entity existed a moment ago. Entities exist only
// while the group is active (the derived groups say when); a slot whose entity was destroyed stays
// empty for good, and after a loss the procession hurries for a while.
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/debris/SeededRandom.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficParams.h"

#include <cstdint>
#include <list>
#include <vector>

class MLandscape;
class MSceneObject;
class MSceneObjectClass;
class PathBase;
class SEntity;
class TrafficManager;
class cTrafficView;

class TrafficGroup : public TrafficItem {
public:
    // A loss makes the procession hurry for this many seconds, up to this time factor.
    static constexpr float kHurrySeconds = 42.0f;
    static constexpr float kHurryFactor = 3.0f;
    // A group that would stand more rows or columns than this on its path builds none.
    static constexpr int32_t kMaxRows = 4096;
    static constexpr int32_t kMaxColumns = 64;

    // Copies the record; the templates of the other kind than the first key's, and a record that
    // leaves no template, no path or no row gap, make a group that shows nothing (Valid false,
    // with a log line naming the group).
    TrafficGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager, const char* name);
    // Removes the entities.
    ~TrafficGroup() override;

    // The time factor, the traffic time, then PlaceRows while active, else Despawn.
    void Update(float dt) override;
    // The slot of a lost entity becomes a hole; an entity the group does not hold changes nothing.
    void OnMemberDestroyed(MSceneObject* member) override;
    virtual bool IsActive() = 0;

    // Retires the slots that ran off the end, then places, creates, shows and hides the entities
    // row by row.
    void PlaceRows();
    // Removes every entity; holes, traffic time and the first slot stay.
    void Despawn();

    bool Valid() const { return valid; }
    const cString& Name() const { return name; }
    const TrafficParams& Params() const { return params; }
    bool Soldiers() const { return soldiers; }
    float Progress() const { return progress; }
    void SetProgress(float value) { progress = value; }
    int32_t FirstSlot() const { return firstSlot; }
    float TimeFactor() const { return timeFactor; }
    float HalfWidth() const { return halfWidth; }
    bool Reversed() const { return reversed; }
    float PathLength() const { return pathLength; }
    const std::list<MSceneObject*>& Entities() const { return entities; }
    const std::list<int32_t>& Holes() const { return holes; }
    MLandscape* Ground() const { return ground; }

protected:
    const cTrafficView& View() const;
    // A row's frame at a distance along the path: facing along it (against it when reversed),
    // kept upright.
    static cMatrix4 RowFrame(const PathBase& path, float along, bool reversed);
    // The hurry: towards 3 within 42 seconds of the last loss, else back to 1, by dt per second.
    void StepTimeFactor(float dt);
    // The entity of the next slot: the next one of the list, or a new one of the template the
    // pick names (added under the path owner's parent, owned by the group, animated when a
    // soldier). Null when none can be made.
    MSceneObject* NextEntity(std::list<MSceneObject*>::iterator& next, int32_t templateIndex, int32_t animIndex);
    // Places the entity at the matrix when visible, else hides it.
    void ShowAt(MSceneObject* entity, bool visible, const cMatrix4& matrix);
    // The ground's height under (x, z) of the ground's own frame, and its normal.
    void FollowGround(cMatrix4& matrix) const;
    // Reports "TrafficGroup <name>: <n> figures" when the number shown changed.
    void ReportFigures();
    void Invalidate(const char* why);

    TrafficManager* manager;
    cString name;
    TrafficParams params;
    std::list<MSceneObject*> entities;
    std::list<int32_t> holes;
    float progress = 0.0f;
    int32_t firstSlot = 0;
    MLandscape* ground = nullptr;
    bool soldiers = false;
    // One per template, of the group's kind (scenery classes of the vehicles, or soldier classes).
    std::vector<MSceneObjectClass*> classes;
    WeightList templateWeights;
    std::vector<cString> animNames;
    WeightList animWeights;
    float timeFactor = 1.0f;
    float halfWidth = 2.0f;
    cVector3 margin;
    bool reversed = false;
    float pathLength = 0.0f;
    bool valid = true;
    // The frame time handed to the last Update (the fades of the derived groups use it).
    float frameTime = 0.0f;
    int32_t reportedFigures = 0;
};
