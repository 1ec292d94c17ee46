#pragma once
// The base of the post effects the pipeline owns: an optional main pass and an optional output
// target, both released with the effect. Render draws the main pass unless an effect draws more.
#include "core/RefCounted.h"

class cPostEffectPass;
class cPostEffectTarget;

class cPostEffect : public cRefCounted {
public:
    ~cPostEffect() override;

    cPostEffectTarget* GetOutputTarget() const { return outputTarget; }
    cPostEffectPass* GetMainPass() const { return mainPass; }
    virtual void Render();

protected:
    cPostEffect() = default;

    cPostEffectPass* mainPass = nullptr;       // counted
    cPostEffectTarget* outputTarget = nullptr; // counted
};
