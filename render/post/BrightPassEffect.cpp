#include "render/post/BrightPassEffect.h"

#include "render/Material.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/resources/D3DTexture2D.h"

void cBrightPassEffect::Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format) {
    ReleaseRef(mainPass);
    ReleaseRef(outputTarget);
    outputTarget = cPostEffectTarget::Create(width, height, format, 0, false, nullptr);
    mainPass = cPostEffectPass::Create("brightpassfilter.mshd", 3, outputTarget ? outputTarget->GetSurface() : nullptr);
    if (cMaterial* material = mainPass->GetMaterial()) {
        material->SetConstantFloat("cBrightPassTreshold", &threshold);
        material->SetConstantFloat("cBrightPassOffset", &offset);
        material->SetConstantFloat("cMiddleGray", &middleGray);
        material->SetConstantFloat("cMinLuminance", &minLuminance);
        material->SetConstantFloat("cMaxLuminance", &maxLuminance);
    }
    mainPass->SetTexture(0, source ? source->GetTexture() : nullptr);
    if (outputTarget) mainPass->SetColourTarget(outputTarget->GetSurface());
}

void cBrightPassEffect::Frame(cPostEffectTarget* adaptedLuminance, float newThreshold, float newOffset,
                              float newMiddleGray, float newMinLuminance, float newMaxLuminance) {
    if (!mainPass) return;
    threshold = newThreshold;
    offset = newOffset;
    middleGray = newMiddleGray;
    minLuminance = newMinLuminance;
    maxLuminance = newMaxLuminance;
    mainPass->SetTexture(1, adaptedLuminance ? adaptedLuminance->GetTexture() : nullptr);
    mainPass->Render();
}
