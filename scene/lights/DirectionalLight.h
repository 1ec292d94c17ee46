#pragma once
// The sun: a light with a world-space direction, set by its owner from two angles.
#include "scene/lights/Light.h"

class cDirectionalLight : public cLight, public cPooledObject<cDirectionalLight, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cDirectionalLight, 32>::operator new;
    using cPooledObject<cDirectionalLight, 32>::operator delete;

    explicit cDirectionalLight(const cString& name) : cLight(name) {}

    const cVector3& GetDirection() const { return direction; }
    void SetDirection(const cVector3& value) { direction = value; }

private:
    cVector3 direction;
};
