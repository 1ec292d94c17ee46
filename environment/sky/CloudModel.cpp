#include "environment/sky/CloudModel.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "environment/sky/SkyObjectFactory.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kTwoPi = 6.2831853f;

uint8_t RandomVariation() {
    return static_cast<uint8_t>(static_cast<int32_t>(RandomFloat(0, 0.6f, 0.75f) * 255.0f));
}

} // namespace

cCloudModel::cCloudModel(cScene* scene, cCloudSystem* system, const cString& fileName, const cString& textureName,
                         float particleMultiplier)
    : particleMultiplier(particleMultiplier), fileName(fileName), textureName(textureName), system(system),
      scene(scene) {
    CreateMaterial();
    sCloudSpheres read;
    const eCloudSphereRead result = LoadCloudSpheres(fileName, read);
    if (result == eCloudSphereRead::kNoFile) DebugPrintf("Cloud sphere file %s not found\n", fileName.CStr());
    if (result == eCloudSphereRead::kDamaged) DebugPrintf("Cloud sphere file %s is damaged\n", fileName.CStr());
    Build(read);
}

cCloudModel::cCloudModel(cScene* scene, cCloudSystem* system, const sCloudSpheres& spheres, const cString& textureName,
                         float particleMultiplier)
    : particleMultiplier(particleMultiplier), textureName(textureName), system(system), scene(scene) {
    CreateMaterial();
    Build(spheres);
}

cCloudModel::~cCloudModel() {
    puffs.clear();
    ReleaseRef(material);
}

void cCloudModel::CreateMaterial() {
    material = CreateMaterialByName(cString("cloud.mshd"));
    if (cRenderer* renderer = cRenderer::Instance()) {
        cTexture* texture = renderer->GetTexture(textureName);
        material->SetTexture(0, texture);
        ReleaseRef(texture);
    }
    material->SetOwner(reinterpret_cast<cRefCounted*>(system), false);
}

int32_t cCloudModel::AttemptsPerSphere() const {
    const float attemptsWanted = particleMultiplier * 1000.0f;
    if (!(attemptsWanted > 0.0f)) return 0;
    return attemptsWanted >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int32_t>(attemptsWanted);
}

void cCloudModel::Build(const sCloudSpheres& read) {
    box.min = {1e10f, 1e10f, 1e10f};
    box.max = {-1e10f, -1e10f, -1e10f};
    radius = 0.0f;
    spheres = read.spheres;
    largestRadius = read.largestRadius;
    const float size = largestRadius / 2.7f;
    const int32_t perSphere = AttemptsPerSphere();
    for (const sCloudSphere& sphere : spheres) {
        for (int32_t attempt = 0; attempt < perSphere; ++attempt) {
            if (PuffCount() >= kMaxPuffs) return;
            ++attempts;
            cVector3 direction{RandomFloat(0, -100.0f, 100.0f), RandomFloat(0, -100.0f, 100.0f),
                               RandomFloat(0, -100.0f, 100.0f)};
            Vec3NormalizeTo(direction, direction);
            const float distance = RandomFloat(0, 0.0f, sphere.radius);
            const cVector3 candidate = cVector3{sphere.x, sphere.y, sphere.z} + direction * distance;
            float angle = RandomFloat(0, 0.0f, kTwoPi);
            if (angle >= kTwoPi) angle = 0.0f;
            PlacePuff(candidate, angle, size);
        }
    }
}

bool cCloudModel::PlacePuff(const cVector3& p, float angle, float size) {
    if (PuffCount() >= kMaxPuffs) return false;
    for (const cRefPtr<cCloudPuff>& q : puffs) {
        const cVector3 d = p - q->position;
        const float r = q->size * 0.45f + size * 0.5f;
        if (std::fabs(d.x) <= r && std::fabs(d.y) <= r && std::fabs(d.z) <= r && d.LengthSquared() <= r * r)
            return false;
    }
    cSkyObjectFactory* factory = cSkyObjectFactory::Instance();
    if (!factory) return false;
    cRefPtr<cCloudPuff> puff;
    puff.Attach(factory->CreateCloudPuff(PuffCount(), p, angle, size));
    if (!puff) return false;
    puffs.push_back(puff);
    radius = std::max(radius, p.Length() + size * 0.5f);
    const cVector3 half{size * 0.5f, size * 0.5f, size * 0.5f};
    box.AddPoint(p - half);
    box.AddPoint(p + half);
    return true;
}

void cCloudModel::SortPuffs(const cVector3& point) {
    cVector3 target;
    Vec3NormalizeTo(target, point);
    target = target * radius;
    const size_t count = puffs.size();
    sortKeys.resize(count);
    for (size_t i = 0; i < count; ++i) {
        cCloudPuff& puff = *puffs[i];
        const cVector3 d = puff.position - target;
        puff.sortKey = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Distances are not negative, so their bits order as the values do: inverted, the
        // farthest comes first, and equal keys keep their list order through the index below.
        uint32_t bits;
        std::memcpy(&bits, &puff.sortKey, sizeof(bits));
        sortKeys[i] = (static_cast<uint64_t>(~bits) << 32) | static_cast<uint32_t>(i);
    }
    std::sort(sortKeys.begin(), sortKeys.end());
    sorted.resize(count);
    for (size_t i = 0; i < count; ++i)
        sorted[i] = std::move(puffs[static_cast<uint32_t>(sortKeys[i])]);
    puffs.swap(sorted);
}

void cCloudModel::Light(int32_t channel, const cVector3& direction, float density, float blurRadius) {
    if (channel < 0 || channel > 1) return;
    SortPuffs(direction * -1.0f);
    cMatrix4 view;
    const cVector3 up = direction.y > 0.9f ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{0.0f, 1.0f, 0.0f};
    MatrixLookAt(view, direction * 1000.0f, cVector3{}, up);

    const size_t count = puffs.size();
    sScratch& s = scratch;
    for (std::vector<float>* column : {&s.x, &s.y, &s.size, &s.px, &s.py, &s.pz, &s.raw})
        column->resize(count);
    for (size_t i = 0; i < count; ++i) {
        const cCloudPuff& puff = *puffs[i];
        cVector3 projected;
        TransformPoint(projected, puff.position, view);
        s.x[i] = projected.x;
        s.y[i] = projected.y;
        s.size[i] = puff.size;
        s.px[i] = puff.position.x;
        s.py[i] = puff.position.y;
        s.pz[i] = puff.position.z;
    }

    // Self-shadowing: every puff nearer the light dims the ones behind it by how much their
    // sprites overlap on the light's view plane. The loops read plain arrays. Deep inside a
    // cloud the product falls below the smallest normal float: it is taken as 0 there and the
    // puff's loop ends (no factor exceeds 1, so it could only fall further), which spares the
    // slow arithmetic of subnormal floats that the sorted order would otherwise run into.
    const float* x = s.x.data();
    const float* y = s.y.data();
    const float* sizes = s.size.data();
    const float* px = s.px.data();
    const float* py = s.py.data();
    const float* pz = s.pz.data();
    float* raw = s.raw.data();
    for (size_t i = 0; i < count; ++i) {
        float shadow = 1.0f;
        const float xi = x[i], yi = y[i], si = sizes[i];
        for (size_t j = 0; j < i; ++j) {
            const float dx = xi - x[j], dy = yi - y[j];
            const float d = std::sqrt(dx * dx + dy * dy);
            shadow *= std::clamp(density + d / (sizes[j] + si), 0.0f, 1.0f);
            if (shadow < std::numeric_limits<float>::min()) {
                shadow = 0.0f;
                break;
            }
        }
        raw[i] = shadow;
    }
    for (size_t i = 0; i < count; ++i) {
        puffs[i]->rawLight[channel] = raw[i];
        puffs[i]->variation = RandomVariation();
    }

    // Smoothing over the puffs within the blur reach, the puff itself included.
    for (size_t i = 0; i < count; ++i) {
        float m = raw[i];
        float t = 1.0f;
        const float reach = sizes[i] * blurRadius;
        const float reach2 = reach > 0.0f ? reach * reach : -1.0f;
        const float xi = px[i], yi = py[i], zi = pz[i];
        for (size_t k = 0; k < count; ++k) {
            const float dx = xi - px[k], dy = yi - py[k], dz = zi - pz[k];
            if (dx * dx + dy * dy + dz * dz < reach2) {
                m += raw[k];
                t += 1.0f;
            }
        }
        puffs[i]->light[channel] = m / t;
    }

    // Height gradient: the lower half darkens towards the bottom and takes the light from below.
    const float mid = box.min.y + (box.max.y - box.min.y) / 2.0f;
    const float half = (box.max.y - box.min.y) / 2.0f;
    for (size_t i = 0; i < count; ++i) {
        cCloudPuff& puff = *puffs[i];
        const float depth = puff.position.y < mid ? mid - puff.position.y : 0.0f;
        // A flat model (half 0) has nothing below its middle.
        const float g = half > 0.0f ? std::clamp(depth / half, 0.0f, 1.0f) : 0.0f;
        puff.light[0] *= 1.0f - g;
        puff.light[1] = g;
    }
}

void cCloudModel::WriteVertices(void* destination) const {
    auto* bytes = static_cast<uint8_t*>(destination);
    for (const cRefPtr<cCloudPuff>& puff : puffs)
        puff->WriteVertices(bytes + static_cast<size_t>(cCloudPuff::kBytes) * static_cast<size_t>(puff->index));
}
