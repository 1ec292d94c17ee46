// Object particles. Motion is the closed form of the other particle types; the spin is an angle
// about the model's z axis, applied before the particle's random orientation so that the model
// turns about one of its own axes whatever way it was thrown.
#include "environment/particles/ObjectParticleKind.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectLock.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/ParticleSystemDef.h"
#include "files/FileSystem.h"
#include "scene/3dNode.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/lights/PointLight.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr float kFullTurn = 6.2831855f;
// A numbered name gives at most this many variants: a directory of thousands is not a debris set.
constexpr int32_t kMaxVariants = 1000;

bool FileExists(const std::string& name) {
    cFileSystem* files = GetFileSystem();
    return files && files->FileExists(cString(name.c_str()));
}

cModelResource* LoadModel(const std::string& name) {
    cResourceManager* manager = GetResourceManager();
    return manager ? manager->LoadResource(cString(name.c_str())) : nullptr;
}

} // namespace

cObjectParticleKind::~cObjectParticleKind() {
    ReleaseVariants();
}

void cObjectParticleKind::ReleaseVariants() {
    for (cModelResource* model : variants)
        model->Release();
    variants.clear();
}

bool cObjectParticleKind::ReadOwnKey(const char* words) {
    const cTextToken key = GetWord(words, 0);
    if (!key.Equals("Model")) return false;
    const cTextToken value = GetWord(words, 1);
    SetModel(value.CStr());
    return true;
}

bool cObjectParticleKind::ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    if (key.Equals("RotationSpeed")) {
        rotationSpeed = CompileWithRange(curve, percent);
    } else if (key.Equals("Size")) {
        size = CompileWithRange(curve, percent);
        sizeFirstValue = curve.FirstValue();
    } else {
        return false;
    }
    return true;
}

void cObjectParticleKind::SetModel(const char* fileName) {
    ReleaseVariants();
    if (!fileName || !*fileName) return;
    const std::string name(fileName);
    const size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // The digits at the end of the base; the first character never counts.
    size_t digits = 0;
    while (digits + 1 < base.size() && std::isdigit(static_cast<unsigned char>(base[base.size() - 1 - digits])))
        ++digits;
    if (digits == 0 || digits > 9) {
        if (!FileExists(name)) return;
        if (cModelResource* model = LoadModel(name)) variants.push_back(model);
        return;
    }
    int32_t n = std::stoi(base.substr(base.size() - digits));
    base.resize(base.size() - digits);
    for (int32_t i = 0; i < kMaxVariants; ++i, ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%0*d", static_cast<int>(digits), n);
        const std::string file = base + number + extension;
        if (!FileExists(file)) break;
        cModelResource* model = LoadModel(file);
        if (!model) break;
        variants.push_back(model);
    }
}

int32_t cObjectParticleKind::VariantIndex(float draw, int32_t count) {
    if (count <= 0) return -1;
    const float at = draw * static_cast<float>(count);
    if (!(at >= 0.0f)) return 0;
    const auto index = static_cast<int32_t>(at < static_cast<float>(count) ? at : static_cast<float>(count));
    // The draw may reach the count itself.
    return index < count ? index : count - 1;
}

void cObjectParticleKind::InitParticle(cParticle& p, const sEmitterState& emitter) {
    AttachLight(p);
    p.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    p.typeWord1 = RandomFloat(0, 0.0f, kFullTurn);
    p.velocity = p.velocity * CurveFactor(speed.get());
    p.verticalSpeedFactor = CurveFactor(verticalSpeed.get());
    p.windFactor = CurveFactor(windSensitivity.get());
    const float spin = CurveFactor(rotationSpeed.get());
    p.typeWord2 = randomRotationDirection && RandomUnit(0) < 0.5f ? -spin : spin;
    p.sizeFactor = CurveValue(size.get(), 0.0f);
    if (variants.empty()) return;

    cModelResource* variant = variants[static_cast<size_t>(VariantIndex(RandomUnit(0), VariantCount()))];
    p.model = variant->Instantiate(0);
    if (!p.model || !p.model->GetRoot()) {
        if (p.model) p.model->Release();
        p.model = nullptr;
        return;
    }
    cMatrix4 rz, rx, ry, zx;
    MatrixRotationZ(rz, RandomFloat(0, 0.0f, kFullTurn));
    MatrixRotationX(rx, RandomFloat(0, 0.0f, kFullTurn));
    MatrixRotationY(ry, RandomFloat(0, 0.0f, kFullTurn));
    rz.Multiply(rx, zx);
    p.orientation = new cMatrix4;
    zx.Multiply(ry, *p.orientation);
    cScene* scene = emitter.system ? emitter.system->GetScene() : nullptr;
    if (scene) {
        cLockGuard guard(GetEffectLock()->Lock());
        p.model->GetRoot()->SetScene(scene);
    }
}

int32_t cObjectParticleKind::WriteVertices(cParticle& p, float lifePercent, const cMatrix4& space,
                                           sParticleWriteContext& context) {
    if (!p.model) return 0;
    const float scale = p.lifetime / 100.0f;
    const float angle =
        p.typeWord2 * (CurveIntegral(rotationSpeed.get(), lifePercent) * 0.017453289f) * scale + p.typeWord1;
    const cVector3 up{space.m[1][0], space.m[1][1], space.m[1][2]};
    cVector3 pos = p.birthPosition + p.velocity * (CurveIntegral(speed.get(), lifePercent) * scale);
    pos = pos + up * (CurveIntegral(verticalSpeed.get(), lifePercent) * scale * p.verticalSpeedFactor);
    pos = pos + kParticleWind * (CurveIntegral(windSensitivity.get(), lifePercent) * scale * p.windFactor);
    if (inheritedSpeed) pos = pos + p.inheritedVelocity * (inheritedSpeed->Integral(lifePercent) * scale);
    p.position = pos;

    cMatrix4 spin, local;
    MatrixRotationZ(spin, angle);
    spin.Multiply(*p.orientation, local);
    // The model hangs in the scene, not under the system: particles of a system that keeps them in
    // its own space are carried to where the system is, as their lights are.
    local.SetTranslation(pos + context.lightOffset);
    p.model->GetRoot()->SetLocalMatrix(local);
    return 0;
}

bool cObjectParticleKind::ReleaseParticle(cParticle& p, bool) {
    cLockGuard guard(GetEffectLock()->Lock());
    if (p.model) {
        // The tree leaves the scene and its reference goes, then the instance's own.
        if (c3dNode* root = p.model->GetRoot()) root->Detach();
        p.model->Release();
        p.model = nullptr;
    }
    delete p.orientation;
    p.orientation = nullptr;
    return true;
}

void cObjectParticleKind::GetBoundingSphere(const cParticle& p, float lifePercent, cVector3& centre,
                                            float& radius) const {
    centre = p.position;
    radius = p.sizeFactor * CurveValue(size.get(), lifePercent) * 0.5f;
}
