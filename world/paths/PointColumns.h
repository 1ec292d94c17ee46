#pragma once
// A list of points kept as three columns (every x, every y, every z, each in one block): loops that
// read many points (a cursor's look-ahead) load four coordinates of a kind at once.
#include "core/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PointColumns {
public:
    int32_t Count() const { return static_cast<int32_t>(xs.size()); }
    // index must lie inside the points.
    cVector3 Get(int32_t index) const {
        const auto i = static_cast<size_t>(index);
        return {xs[i], ys[i], zs[i]};
    }
    void Set(int32_t index, const cVector3& p) {
        const auto i = static_cast<size_t>(index);
        xs[i] = p.x, ys[i] = p.y, zs[i] = p.z;
    }
    void Add(const cVector3& p) { xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z); }
    // Before index; index equal to the count appends.
    void Insert(int32_t index, const cVector3& p) {
        xs.insert(xs.begin() + index, p.x), ys.insert(ys.begin() + index, p.y), zs.insert(zs.begin() + index, p.z);
    }
    void Erase(int32_t index) {
        xs.erase(xs.begin() + index), ys.erase(ys.begin() + index), zs.erase(zs.begin() + index);
    }
    void Clear() { xs.clear(), ys.clear(), zs.clear(); }
    const float* X() const { return xs.data(); }
    const float* Y() const { return ys.data(); }
    const float* Z() const { return zs.data(); }

private:
    std::vector<float> xs;
    std::vector<float> ys;
    std::vector<float> zs;
};
