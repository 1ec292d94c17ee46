#include "render/post/PostEffect.h"

#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"

cPostEffect::~cPostEffect() {
    ReleaseRef(mainPass);
    ReleaseRef(outputTarget);
}

void cPostEffect::Render() {
    if (mainPass) mainPass->Render();
}
