#pragma once
// The planes whose pilots are firing their guns, one list for the process: the pilot bots read it
// to tell that they fly in front of a firing plane. Planes join and leave from the world step's
// jobs, several at once, so every change and every read takes the list's lock.
#include <cstddef>
#include <mutex>
#include <vector>

class MPlane;

class PlaneShootingList {
public:
    static PlaneShootingList& Get();

    void Add(MPlane* plane);
    // The plane's entry, when found, takes the last entry's place.
    void Remove(MPlane* plane);
    bool Contains(const MPlane* plane);
    size_t Size();

private:
    std::mutex lock;
    std::vector<MPlane*> planes;
};
