#pragma once
// The named places for the film camera on a unit, with the angles it may look in: a growable
// array that the vehicle classes fill from their "Positions" tables and the movie camera reads.
// Reading a record past the end grows the list to it, as the camera's editor does when it records
// a new place.
#include "core/String.h"
#include "core/math/Matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A place for the film camera on a unit, with the angles it may look in.
struct MMovieCameraPosition {
    cString name;
    // Set from the model's "camera" point set; the identity until then.
    cMatrix4 frame;
    float minHorzAngle = -3.1415927f;
    float maxHorzAngle = 3.1415927f;
    float minVertAngle = -1.5707964f;
    float maxVertAngle = 1.5707964f;
    bool pureSnitt = false;
    // False for a record no "Positions" key filled: the camera counts the places up to the first.
    bool present = false;
};

class CameraPositionList {
public:
    using Record = MMovieCameraPosition;

    // Room for n records (at least 1); the records kept are unchanged.
    void Reserve(int32_t n);
    // n records: new ones are empty with the default angle limits, those past n go.
    void Resize(int32_t n);
    // Record i, growing the list to i + 1 records first when it is shorter; null for a negative i.
    Record* At(int32_t i);

    int32_t Count() const { return static_cast<int32_t>(records.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(records.capacity()); }
    size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }
    Record& operator[](size_t i) { return records[i]; }
    const Record& operator[](size_t i) const { return records[i]; }
    std::vector<Record>::iterator begin() { return records.begin(); }
    std::vector<Record>::iterator end() { return records.end(); }
    std::vector<Record>::const_iterator begin() const { return records.begin(); }
    std::vector<Record>::const_iterator end() const { return records.end(); }

private:
    std::vector<Record> records;
};
