#pragma once
// One animated prop that a mission script places at a point for the rest of the mission, or until
// it removes it by name. It holds an entity only while the camera sees the prop's box, so many of
// them cost nothing out of view; each time the box comes back into view a fresh entity is made at
// the same place.
#include "core/String.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "units/traffic/TrafficItem.h"

class MAnimClass;
class MSceneObject;
class cTrafficView;

class TempAnimObject : public TrafficItem {
public:
    // The class from the anim classes; the box reaches the class's radius from the position on every
    // axis.
    TempAnimObject(TrafficItem* parent, const cString& className, const cMatrix4& matrix, const cTrafficView& view);
    // Removes the entity.
    ~TempAnimObject() override;

    // Makes and steps the entity while the box is in view; removes it once the box leaves the view.
    void Update(float dt) override;
    void OnMemberDestroyed(MSceneObject* member) override;

    MAnimClass* AnimClass() const { return animClass; }
    MSceneObject* Entity() const { return entity; }
    const cMatrix4& Matrix() const { return matrix; }
    const cBoundingBox& Box() const { return box; }

private:
    const cTrafficView& view;
    MAnimClass* animClass = nullptr;
    MSceneObject* entity = nullptr;
    cMatrix4 matrix;
    cBoundingBox box;
};
