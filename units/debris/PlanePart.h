#pragma once
// A falling piece of a plane (type 63) or of a ship (MShipPart, type 64). The piece does not move
// itself: the debris that threw it places it every frame, attaches its smoke and fades it out
// through opacity. Destroying it stops its smoke at once; the smoke ends by itself.
#include "units/SceneObject.h"

class cEffect;

class MPlanePart : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 63;

    explicit MPlanePart(MSceneObjectClass* partClass, int32_t typeCode = kTypeCode);
    ~MPlanePart() override;

    bool IsType(int32_t code) const override { return code == typeCode || MSceneObject::IsType(code); }
    // The root takes the local matrix and the whole model the piece's own opacity.
    void UpdateModel() override;

    // Takes over the caller's reference to the running smoke (null: none); a previous one is
    // stopped and let go.
    void SetAttachedEffect(cEffect* effect);
    cEffect* AttachedEffect() const { return attachedEffect; }

    // 1 when made; 0 hides the piece.
    float opacity = 1.0f;

private:
    void DropAttachedEffect();

    int32_t typeCode;
    cEffect* attachedEffect = nullptr;
};

class MShipPart : public MPlanePart {
public:
    static constexpr int32_t kTypeCode = 64;

    explicit MShipPart(MSceneObjectClass* partClass) : MPlanePart(partClass, kTypeCode) {}
};
