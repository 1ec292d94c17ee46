#pragma once
// What the shadow pass asks of the scene content that builds its draw lists per view (the
// vegetation): to build them for the view camera before the pass draws the shadow casters. The
// content registers itself while it exists; with none registered the pass draws without it.
class cCamera;

class cShadowViewPreparer {
public:
    virtual ~cShadowViewPreparer() = default;
    virtual void PrepareShadowView(cCamera* view) = 0;

    // The registered preparer, or null.
    static cShadowViewPreparer* Current();
    static void SetCurrent(cShadowViewPreparer* preparer);
};
