#pragma once
// A helper that a unit's command part owns and steps: it serves that unit part.
class MGameUnit;

class UnitHelper {
public:
    explicit UnitHelper(MGameUnit* unitPart) : unitPart(unitPart) {}
    virtual ~UnitHelper() = default;
    virtual void Update(float dt) = 0;

    MGameUnit* UnitPart() const { return unitPart; }

protected:
    MGameUnit* unitPart;
};
