#pragma once
// What a decorative object asks of the group that owns it (a traffic group, landing troops): the
// opacity its model shows at, and the notice that it is gone.
class MSceneObject;

class cSceneObjectOwner {
public:
    virtual ~cSceneObjectOwner() = default;
    virtual float Opacity() const = 0;
    // The member is being destroyed; the owner forgets it.
    virtual void OnMemberDestroyed(MSceneObject* member) = 0;
};
