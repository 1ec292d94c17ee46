#include "units/traffic/FlotsamField.h"

#include "core/DebugLog.h"
#include "units/ClassRegistries.h"
#include "units/SceneObject.h"
#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTurn = 6.2831855f;

cBoundingBox MakeBox(const cVector3& min, const cVector3& max) {
    cBoundingBox b;
    b.min = min;
    b.max = max;
    return b;
}

uint32_t CellHash(int32_t i, int32_t j, int32_t k) {
    return HashSeeds({i, j, k});
}

} // namespace

FlotsamNode::FlotsamNode(const cBoundingBox& b) {
    const cVector3 m = (b.min + b.max) * 0.5f;
    quarters[0] = MakeBox(b.min, m);
    quarters[1] = MakeBox({b.min.x, 0.0f, m.z}, {m.x, 0.0f, b.max.z});
    quarters[2] = MakeBox({m.x, 0.0f, b.min.z}, {b.max.x, 0.0f, m.z});
    quarters[3] = MakeBox(m, b.max);
}

FlotsamField::FlotsamField(TrafficItem* parent, const BuoyFieldDesc& desc, const cString& tag, const cTrafficView& view,
                           const cDebrisSurface& surface)
    : TrafficItem(parent), view(view), surface(surface), tag(tag) {
    for (const cString& name : desc.classNames)
        classes.push_back(GetBuoyClass(name));
    weights = desc.typeWeights;
    NormalizeWeights(weights);
    gap = desc.gap;
    dev = std::isfinite(desc.deviation) ? desc.deviation : 0.0f;
    box = MakeBox(desc.minCorner, desc.maxCorner);
    box.max.x += 0.1f * gap;
    box.max.z += 0.1f * gap;
    margin = {dev + 5.0f, 5.0f, dev + 5.0f};
    leafSize = 2.0f * gap;
    // A gap of 0 or below would never reach a leaf and size the table without bound.
    if (!(gap > 0.0f) || !std::isfinite(gap)) {
        DebugPrintf("FlotsamField %s: gap %g refused", tag.CStr(), static_cast<double>(gap));
        return;
    }
    const double columns = std::floor((double(desc.maxCorner.x) - desc.minCorner.x) / gap + 1.0);
    const double rows = std::floor((double(desc.maxCorner.z) - desc.minCorner.z) / gap + 1.0);
    if (!(columns >= 1.0) || !(rows >= 1.0) || columns * rows > double(kMaxCells)) {
        DebugPrintf("FlotsamField %s: %g x %g cells refused", tag.CStr(), columns, rows);
        return;
    }
    cells.assign(size_t(columns), std::vector<MSceneObject*>(size_t(rows), nullptr));
    valid = true;
}

FlotsamField::~FlotsamField() {
    if (valid) HideNode(root, box);
    for (auto& column : cells)
        for (MSceneObject*& cell : column) {
            RemoveTrafficEntity(cell);
            cell = nullptr;
        }
    if (tag.Length() > 0) DebugPrintf("FlotsamField %s: removed", tag.CStr());
}

void FlotsamField::OnMemberDestroyed(MSceneObject* member) {
    TrafficItem::OnMemberDestroyed(member);
    if (!member) return;
    for (auto& column : cells)
        for (MSceneObject*& cell : column)
            if (cell == member) cell = nullptr;
}

bool FlotsamField::GetCellRange(const cBoundingBox& b, int32_t& firstX, int32_t& lastX, int32_t& firstZ,
                                int32_t& lastZ) const {
    const auto range = [this](float low, float high, float origin, int32_t count, int32_t& first, int32_t& last) {
        const double d0 = double(low) - origin;
        const double d1 = double(high) - origin;
        double f = std::trunc(d0 / gap);
        if (d0 > f * gap) f += 1.0;
        double l = std::trunc(d1 / gap);
        if (l * gap >= d1) l -= 1.0;
        // Within a tenth of a gap of the table's end the last leaf reaches one line past it.
        f = std::max(f, 0.0);
        l = std::min(l, double(count - 1));
        if (!(f <= l)) return false;
        first = static_cast<int32_t>(f);
        last = static_cast<int32_t>(l);
        return true;
    };
    return range(b.min.x, b.max.x, box.min.x, Columns(), firstX, lastX) &&
           range(b.min.z, b.max.z, box.min.z, Rows(), firstZ, lastZ);
}

cVector3 FlotsamField::CellPosition(int32_t i, int32_t j) const {
    const float dx = (SeedToUnit(CellHash(i, j, 0)) - 0.5f) * dev;
    const float dz = (SeedToUnit(CellHash(i, j, 1)) - 0.5f) * dev;
    return {static_cast<float>(i) * gap + box.min.x + dx, 0.0f, static_cast<float>(j) * gap + box.min.z + dz};
}

int32_t FlotsamField::CellClass(int32_t i, int32_t j) const {
    // More weights than classes could pick an index without a class.
    return std::clamp(PickWeighted(CellHash(i, j, 2), weights), 0, static_cast<int32_t>(classes.size()) - 1);
}

float FlotsamField::CellHeading(int32_t i, int32_t j) const {
    return SeedToUnit(CellHash(i, j, 3)) * kTurn;
}

MSceneObject* FlotsamField::GetOrCreateBuoy(int32_t i, int32_t j) {
    MSceneObject*& cell = cells[size_t(i)][size_t(j)];
    if (cell) return cell;
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (classes.empty() || !world) return nullptr;
    MSceneObjectClass* cls = classes[size_t(CellClass(i, j))];
    auto* entity = static_cast<MSceneObject*>(cls ? cls->CreateEntity() : nullptr);
    if (!entity) return nullptr;
    entity->AddToScene(nullptr, world, cMatrix4::Identity());
    entity->SetOwner(this);
    entity->Activate();
    cMatrix4 matrix;
    MatrixRotationY(matrix, CellHeading(i, j));
    matrix.SetTranslation(CellPosition(i, j));
    entity->localMatrix = matrix;
    cell = entity;
    return entity;
}

void FlotsamField::RemoveBuoy(int32_t i, int32_t j) {
    MSceneObject*& cell = cells[size_t(i)][size_t(j)];
    RemoveTrafficEntity(cell);
    cell = nullptr;
}

void FlotsamField::Update(float dt) {
    if (!valid) return;
    shown = 0;
    VisitNode(root, box);
    reportClock += dt;
    if (shown == 0) {
        // The first buoys to show are reported at once.
        reportClock = 1.0f;
        return;
    }
    if (reportClock < 1.0f) return;
    reportClock = 0.0f;
    DebugPrintf("FlotsamField %s: %d cells, %d buoys shown", tag.Length() > 0 ? tag.CStr() : "(untagged)",
                static_cast<int>(Columns() * Rows()), static_cast<int>(shown));
}

void FlotsamField::VisitNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b) {
    const cBoundingBox grown = MakeBox(b.min - margin, b.max + margin);
    if (view.IsBoxVisible(grown))
        ShowNode(slot, b);
    else
        HideNode(slot, b);
}

void FlotsamField::ShowNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b) {
    if (IsLeaf(b)) {
        int32_t x0, x1, z0, z1;
        if (!GetCellRange(b, x0, x1, z0, z1)) return;
        for (int32_t i = x0; i <= x1; ++i)
            for (int32_t j = z0; j <= z1; ++j) {
                MSceneObject* entity = GetOrCreateBuoy(i, j);
                if (!entity) continue;
                cVector3 at = entity->localMatrix.Translation();
                at.y = surface.WaterHeight(at.x, at.z);
                entity->localMatrix.SetTranslation(at);
                entity->UpdateModel();
                ++shown;
            }
        return;
    }
    if (!slot) slot = std::make_unique<FlotsamNode>(b);
    FlotsamNode& node = *slot;
    for (int k = 0; k < 4; ++k)
        VisitNode(node.children[k], node.quarters[k]);
}

void FlotsamField::HideNode(std::unique_ptr<FlotsamNode>& slot, const cBoundingBox& b) {
    if (IsLeaf(b)) {
        int32_t x0, x1, z0, z1;
        if (!GetCellRange(b, x0, x1, z0, z1)) return;
        for (int32_t i = x0; i <= x1; ++i)
            for (int32_t j = z0; j <= z1; ++j)
                RemoveBuoy(i, j);
        return;
    }
    if (!slot) return;
    for (int k = 0; k < 4; ++k)
        HideNode(slot->children[k], slot->quarters[k]);
    slot.reset();
}
