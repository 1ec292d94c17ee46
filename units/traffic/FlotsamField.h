#pragma once
// A stretch of sea strewn with floating objects: one object per point of a regular grid inside a
// box, each moved off its point by a small offset, turned by its own heading and of a class chosen
// by weight, all drawn from a hash of the grid cell, so an object that goes and comes back is the
// same object in the same place. Only the parts of the field the camera sees hold entities: the
// field is cut into a quadtree, built on demand and tested against the view every frame; hidden
// parts lose their entities and their nodes. The objects that show float on the waves.
#include "core/String.h"
#include "core/math/BoundingBox.h"
#include "core/math/Vector3.h"
#include "units/debris/SeededRandom.h"
#include "units/traffic/TrafficItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MSceneObject;
class MSceneObjectClass;
class cDebrisSurface;
class cTrafficView;
struct BuoyFieldDesc;

// A node of the field's quadtree: its four quarter boxes and the children built for them.
struct FlotsamNode {
    // Quarters 0 and 3 keep the heights of the box; 1 and 2 lie flat at height 0.
    explicit FlotsamNode(const cBoundingBox& box);
    cBoundingBox quarters[4];
    std::unique_ptr<FlotsamNode> children[4];
};

class FlotsamField : public TrafficItem {
public:
    // Fields of more cells than this are refused.
    static constexpr int64_t kMaxCells = 1000000;

    // The classes by name from the buoy classes, the weights normalised, the cell table sized from
    // the box and the gap. A gap that is not a positive number, a box that holds no grid point or
    // one of more than kMaxCells cells makes a field that shows nothing (Valid false).
    FlotsamField(TrafficItem* parent, const BuoyFieldDesc& desc, const cString& tag, const cTrafficView& view,
                 const cDebrisSurface& surface);
    // Every object and node goes.
    ~FlotsamField() override;

    // Shows the visible parts of the quadtree and hides the rest; reports the objects shown once a
    // second while any is.
    void Update(float dt) override;
    // The cell of a lost entity empties; it comes back when its part shows again.
    void OnMemberDestroyed(MSceneObject* member) override;

    // The cells from the first grid line at or after the box's lower bound to the last one before
    // its upper bound, on x and z, clamped to the table; false when none lies in between.
    bool GetCellRange(const cBoundingBox& b, int32_t& firstX, int32_t& lastX, int32_t& firstZ, int32_t& lastZ) const;
    // Where the object of the cell stands (the sea's height left 0), its class index and heading.
    cVector3 CellPosition(int32_t i, int32_t j) const;
    int32_t CellClass(int32_t i, int32_t j) const;
    float CellHeading(int32_t i, int32_t j) const;

    bool Valid() const { return valid; }
    const cString& Tag() const { return tag; }
    int32_t Columns() const { return static_cast<int32_t>(cells.size()); }
    int32_t Rows() const { return cells.empty() ? 0 : static_cast<int32_t>(cells.front().size()); }
    MSceneObject* Cell(int32_t i, int32_t j) const { return cells[size_t(i)][size_t(j)]; }
    int32_t ShownCount() const { return shown; }
    const cBoundingBox& Box() const { return box; }
    const FlotsamNode* Root() const { return root.get(); }
    const std::vector<MSceneObjectClass*>& Classes() const { return classes; }
    const WeightList& Weights() const { return weights; }
    float Gap() const { return gap; }
    float Deviation() const { return dev; }

private:
    void VisitNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b);
    void ShowNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b);
    void HideNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b);
    MSceneObject* GetOrCreateBuoy(int32_t i, int32_t j);
    void RemoveBuoy(int32_t i, int32_t j);
    bool IsLeaf(const cBoundingBox& b) const { return b.max.x - b.min.x < leafSize; }

    const cTrafficView& view;
    const cDebrisSurface& surface;
    cString tag;
    bool valid = false;
    std::vector<MSceneObjectClass*> classes;
    WeightList weights;
    float gap = 0.0f;
    float dev = 0.0f;
    std::vector<std::vector<MSceneObject*>> cells;
    cBoundingBox box;
    cVector3 margin;
    float leafSize = 0.0f;
    std::unique_ptr<FlotsamNode> root;
    int32_t shown = 0;
    // The first buoys to show are reported at once.
    float reportClock = 1.0f;
};
