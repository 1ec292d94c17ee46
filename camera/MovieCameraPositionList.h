#pragma once
// One of the two time-ordered record lists of the position-list movie camera (its camera records
// or its target records), and the playing of its records: a record starts at its start time,
// blends in over its blend time and is resolved against its parent entity every frame. Each frame
// the list blends the records it has reached into one position, up vector and zoom, smoothed over
// a short window of time around the camera's clock.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "net/messages/MovieCameraPosition.h"

#include <cstdint>
#include <memory>
#include <vector>

class MovieCameraNew;
class SEntity;

class MovieCameraPositionList {
public:
    explicit MovieCameraPositionList(MovieCameraNew& owner) : owner(owner) {}
    MovieCameraPositionList(const MovieCameraPositionList&) = delete;
    MovieCameraPositionList& operator=(const MovieCameraPositionList&) = delete;

    // Moves the record's start onto the camera's clock and appends it (the first record of a list
    // starts at once, and a start equal to the last one's moves 1 ms later). Returns the record.
    MovieCameraPosition& Insert(std::unique_ptr<MovieCameraPosition> record);
    // Pairs a record just added to the other list with the first unpaired record of this one that
    // starts at exactly the same time.
    void PairByStartTime(MovieCameraPosition& added);
    // Blends the records at the camera's clock into the results below.
    void Evaluate();
    // Records that started after the time wait again.
    void Rewind(float time);
    // The world step after the camera's: fires the events of the records that play.
    void PostStep(float dt);
    // The world step of the records' modifiers.
    void Step(float dt);

    // --- One record ---
    // Starts the record when the clock has reached it and keeps it running; false before its start.
    bool Update(MovieCameraPosition& record);
    void Start(MovieCameraPosition& record, float lookAhead);
    // How far the record has blended in at the clock plus the look-ahead, from 0 to 1.
    float Weight(MovieCameraPosition& record, float lookAhead);
    // The record's world position and up vector from its placement and its parent.
    void ResolveWorldPosition(MovieCameraPosition& record);
    // A new placement for a record without modifier.
    void SetPosition(MovieCameraPosition& record, const cVector3& position);
    // Carries the record's world position into another frame of its parent.
    void SetTransformType(MovieCameraPosition& record, int32_t type);

    // The parent entity the record's link still holds, or null.
    static SEntity* Parent(const MovieCameraPosition& record);
    // Links the parent (null drops it); hasParent follows the link.
    static void LinkParent(MovieCameraPosition& record, SEntity* parent);

    bool Empty() const { return records.empty(); }
    int32_t Count() const { return static_cast<int32_t>(records.size()); }
    MovieCameraPosition& At(int32_t i) const { return *records[static_cast<size_t>(i)]; }
    MovieCameraPosition* Last() const { return records.empty() ? nullptr : records.back().get(); }
    // The 0-based place of the record, -1 when it is not in the list.
    int32_t IndexOf(const MovieCameraPosition* record) const;

    // --- The results of Evaluate ---
    cVector3 blendedPosition;
    cVector3 blendedUp{0.0f, 1.0f, 0.0f};
    cMatrix4 blendedMatrix;
    bool useBlendedMatrix = false;
    float blendedZoom = 1.0f;
    bool flyAltActive = false;
    // Seconds.
    float smoothWindow = 0.0f;
    // The last started record that Evaluate reached, and its 1-based place.
    MovieCameraPosition* current = nullptr;
    int32_t currentIndex = 0;

private:
    MovieCameraNew& owner;
    std::vector<std::unique_ptr<MovieCameraPosition>> records;
};
