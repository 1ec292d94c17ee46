#include "units/air/PlaneShootingList.h"

#include "units/air/Plane.h"

#include <algorithm>

PlaneShootingList& PlaneShootingList::Get() {
    static PlaneShootingList list;
    return list;
}

void PlaneShootingList::Add(MPlane* plane) {
    std::lock_guard<std::mutex> guard(lock);
    if (std::find(planes.begin(), planes.end(), plane) == planes.end()) planes.push_back(plane);
}

void PlaneShootingList::Remove(MPlane* plane) {
    std::lock_guard<std::mutex> guard(lock);
    const auto it = std::find(planes.begin(), planes.end(), plane);
    if (it == planes.end()) return;
    *it = planes.back();
    planes.pop_back();
}

bool PlaneShootingList::Contains(const MPlane* plane) {
    std::lock_guard<std::mutex> guard(lock);
    return std::find(planes.begin(), planes.end(), plane) != planes.end();
}

size_t PlaneShootingList::Size() {
    std::lock_guard<std::mutex> guard(lock);
    return planes.size();
}
