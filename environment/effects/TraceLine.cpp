#include "environment/effects/TraceLine.h"

#include "core/LockGuard.h"
#include "core/RecursiveLock.h"
#include "gui/text/TextureAtlasItem.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Held while a line is made: lines come from one pool whichever thread starts their effect.
cRecursiveLock& TraceLineLock() {
    static cRecursiveLock lock;
    return lock;
}

// The animation step is limited so that a long frame (a load, a pause) does not race the texture.
constexpr float kMaxAnimationStep = 0.05f;

uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    return (colour & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

// The alpha of a colour scaled by a fade of 0 to 255.
int32_t ScaledAlpha(uint32_t colour, int32_t fade) {
    return static_cast<int32_t>(std::lround(static_cast<float>(colour >> 24) * static_cast<float>(fade) / 255.0f));
}

cVector3 Normalised(const cVector3& v) {
    // Inline: once per point of every line every frame.
    const float length = std::sqrt(v.LengthSquared());
    if (!(length > 0.0f)) return {};
    return v * (1.0f / length);
}

bool IsFinite(const cVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

cTraceLine* cTraceLine::Create(const sTraceLineSettings* settings, cScene* scene, const char* name) {
    cLockGuard guard(TraceLineLock());
    auto* line = new cTraceLine(settings, name);
    if (!line) return nullptr;
    if (scene) {
        line->AddRef();
        line->SetScene(scene);
    }
    return line;
}

cTraceLine::cTraceLine(const sTraceLineSettings* settings, const char* name)
    : c3dObject(cString(name)), settings(settings) {
    points.resize(static_cast<size_t>(std::max(settings->capacity, 0)));
    if (settings->animated) animTime = static_cast<float>(settings->firstFrame);
    currentFrame = settings->firstFrame;
    nextFrame = settings->firstFrame;
    // A glowing trail casts no shadow; the shadow cascades draw on several workers at once, which
    // the line's shared strip buffer does not allow.
    SetPassMask(GetPassMask() & ~(1u << kShadowPass));
}

cTraceLine::~cTraceLine() {
    if (material) material->Release();
}

void cTraceLine::DropOldest() {
    oldest = (oldest + 1) % Capacity();
    --count;
    ++droppedPoints;
}

void cTraceLine::Append(const sTracePoint& point) {
    if (count == Capacity()) DropOldest();
    points[static_cast<size_t>((oldest + count) % Capacity())] = point;
    ++count;
}

void cTraceLine::AddPoint(const cVector3& point, float ageOffset) {
    if (stopped || Capacity() == 0 || !IsFinite(point)) return;
    const sTracePoint live{point, settings->width, -ageOffset};
    if (count == 0) {
        Append(live);
        return;
    }
    // The live end is laid again from the last fixed point each frame.
    if (count > 1) --count;
    const sTracePoint anchor = Point(count - 1);
    const cVector3 offset = point - anchor.position;
    const float length = offset.Length();
    const float spacing = settings->segmentLength;
    if (spacing > 0.0f && length >= spacing && std::isfinite(length)) {
        const cVector3 along = offset * (1.0f / length);
        const float steps = std::floor(length / spacing);
        // Only the last points laid can stay in the ring; a jump far across the world lays no more.
        const int32_t laid = steps < static_cast<float>(Capacity()) ? static_cast<int32_t>(steps) : Capacity();
        for (int32_t back = laid - 1; back >= 0; --back) {
            const float i = steps - static_cast<float>(back);
            const float fraction = i * spacing / length;
            Append({anchor.position + along * (i * spacing), anchor.width + (live.width - anchor.width) * fraction,
                    anchor.age + (live.age - anchor.age) * fraction});
        }
    }
    Append(live);
}

void cTraceLine::Update(float dt) {
    const sTraceLineSettings& s = *settings;
    if (s.animated) {
        const auto first = static_cast<float>(s.firstFrame);
        const auto last = static_cast<float>(s.lastFrame);
        const float span = last - first;
        if (span <= 0.0f) {
            animTime = first;
        } else {
            animTime += span * s.frameRate * std::min(dt, kMaxAnimationStep);
            if (!std::isfinite(animTime)) animTime = first;
            if (s.looping) {
                // A lap is span + 1 frames: the blend from the last frame into the first is one of
                // them, so the wrap lands where that blend ended and the picture does not jump.
                const float lap = span + 1.0f;
                if (animTime >= last + 1.0f) animTime -= lap * (std::floor((animTime - last - 1.0f) / lap) + 1.0f);
                if (animTime < first) animTime = first;
            } else {
                animTime = std::min(animTime, last - 0.001f);
            }
        }
        currentFrame = static_cast<int32_t>(std::clamp<double>(std::floor(animTime), INT32_MIN, INT32_MAX));
        nextFrame = currentFrame >= s.lastFrame ? s.firstFrame : currentFrame + 1;
        animFraction = animTime - static_cast<float>(currentFrame);
    }
    totalTime += dt;

    const float lifetime = s.lifetime;
    // The ring is walked slot by slot: a division per point for the wrap costs more than the
    // ageing itself.
    const int32_t capacity = Capacity();
    for (int32_t i = 0, slot = oldest; i < count; ++i, slot = slot + 1 == capacity ? 0 : slot + 1) {
        sTracePoint& p = points[static_cast<size_t>(slot)];
        p.age += dt;
        const float life = lifetime > 0.0f ? p.age / lifetime : 1.0f;
        p.width += dt * (s.growthAtBirth + (s.growthAtEnd - s.growthAtBirth) * life);
    }
    while (count > 0 && !(Point(0).age <= lifetime))
        DropOldest();

    cVector4 sphere{0.0f, 0.0f, 0.0f, 0.0f};
    if (count > 0) {
        cVector3 low = Point(0).position, high = low;
        for (int32_t i = 1, slot = (oldest + 1) % capacity; i < count;
             ++i, slot = slot + 1 == capacity ? 0 : slot + 1) {
            const cVector3& p = points[static_cast<size_t>(slot)].position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
        const cVector3 centre = (low + high) * 0.5f;
        sphere = {centre.x, centre.y, centre.z, (high - low).Length() * 0.5f};
    }
    SetBoundingSphere(sphere);
    if (cMesh* mesh = GetMesh()) {
        mesh->SetBoundingSphere(sphere);
        if (mesh->GetSubsetCount() > 0) mesh->GetSubset(0)->SetBoundingSphere(sphere);
    }
}

int32_t cTraceLine::HeadAlpha() const {
    const float start = settings->headFadeStart;
    if (totalTime <= start) return 255;
    const float length = settings->headFadeLength;
    if (!(length > 0.0f)) return 0;
    const float left = 1.0f - (totalTime - start) / length;
    return std::clamp(static_cast<int32_t>(std::lround(left * 255.0f)), 0, 255);
}

cTextureAtlasItem* cTraceLine::FrameItem(int32_t frame) const {
    const std::vector<cTextureAtlasItem*>& frames = settings->frames;
    if (frames.empty()) return nullptr;
    return frames[static_cast<size_t>(std::clamp(frame, 0, static_cast<int32_t>(frames.size()) - 1))];
}

void cTraceLine::BuildVertices(const cVector3& right, const cVector3& up, std::vector<sTraceVertex>& out) const {
    const int32_t n = count;
    if (n < 2) {
        out.clear();
        return;
    }
    const sTraceLineSettings& s = *settings;
    const cTextureAtlasItem* current = FrameItem(s.animated ? currentFrame : 0);
    const cTextureAtlasItem* next = FrameItem(s.animated ? nextFrame : 0);
    const float u1 = current ? current->u1 : 0.0f, u2 = current ? current->u2 : 1.0f;
    const float nu1 = next ? next->u1 : u1, nu2 = next ? next->u2 : u2;
    const float tile = s.tileLength > 0.0f ? s.tileLength : 1.0f;
    const float lifetime = s.lifetime > 0.0f ? s.lifetime : 1.0f;
    const float opacityPerSecond = static_cast<float>(s.colour >> 24) * opacity / lifetime;
    const bool head = s.head && !headHidden;
    // The strip is rebuilt for every line every frame: it is written in place into a buffer that
    // keeps its size from frame to frame.
    out.resize(static_cast<size_t>(2 * n + (head ? kHeadVertices : 0)));
    sTraceVertex* write = out.data();

    cVector3 direction;
    const int32_t capacity = Capacity();
    int32_t slot = oldest;
    for (int32_t i = 0; i < n; ++i) {
        const sTracePoint& p = points[static_cast<size_t>(slot)];
        slot = slot + 1 == capacity ? 0 : slot + 1;
        // The newest point keeps the direction that led to it, and so does a fixed point that the
        // live end sits on (it landed on a whole number of segments).
        if (i + 1 < n)
            if (const cVector3 ahead = Normalised(points[static_cast<size_t>(slot)].position - p.position);
                ahead.LengthSquared() > 0.0f)
                direction = ahead;
        const float t = static_cast<float>(i) / static_cast<float>(n) - 1.0f;
        float fade = 1.0f - t * t;
        if (i > n - 6) fade *= 1.0f - static_cast<float>(i - (n - 6)) / 5.0f;
        const auto alpha = static_cast<int32_t>(std::lround((s.lifetime - p.age) * opacityPerSecond * fade));
        const uint32_t colour = WithAlpha(s.colour, alpha);
        const float v = static_cast<float>(droppedPoints + static_cast<uint32_t>(i)) * s.segmentLength / tile;
        const cVector3& at = p.position;
        *write++ = {{at.x, at.y, at.z}, {direction.x, direction.y, direction.z}, colour, {u1, v, nu1, v}, p.width};
        *write++ = {{at.x, at.y, at.z}, {direction.x, direction.y, direction.z}, colour, {u2, v, nu2, v}, -p.width};
    }
    if (!head) return;

    const int32_t fade = HeadAlpha();
    const sTraceVertex front0 = write[-2];
    const sTraceVertex front1 = write[-1];
    const cTextureAtlasItem* headItem = s.headItem;
    const float hu1 = headItem ? headItem->u1 : 0.0f, hv1 = headItem ? headItem->v1 : 0.0f;
    const float hu2 = headItem ? headItem->u2 : 1.0f, hv2 = headItem ? headItem->v2 : 1.0f;
    const uint32_t headColour = WithAlpha(s.headColour, ScaledAlpha(s.headColour, fade));
    // The back pair keeps the front's direction: the shader spreads a vertex to the side given by
    // its direction and the sign of its width, and a reversed direction would cross the quad over.
    auto headVertex = [&](const sTraceVertex& from, float back, float u, float vv) {
        sTraceVertex vertex = from;
        vertex.position[0] -= direction.x * back;
        vertex.position[1] -= direction.y * back;
        vertex.position[2] -= direction.z * back;
        vertex.colour = headColour;
        vertex.frames[0] = vertex.frames[2] = u;
        vertex.frames[1] = vertex.frames[3] = vv;
        return vertex;
    };
    *write++ = headVertex(front0, 0.0f, hu1, hv1);
    *write++ = headVertex(front1, 0.0f, hu2, hv1);
    *write++ = headVertex(front0, s.headLength, hu1, hv2);
    *write++ = headVertex(front1, s.headLength, hu2, hv2);

    const cTextureAtlasItem* glowItem = s.glowItem;
    const float gu1 = glowItem ? glowItem->u1 : 0.0f, gv1 = glowItem ? glowItem->v1 : 0.0f;
    const float gu2 = glowItem ? glowItem->u2 : 1.0f, gv2 = glowItem ? glowItem->v2 : 1.0f;
    const uint32_t glowColour = WithAlpha(s.glowColour, ScaledAlpha(s.glowColour, fade));
    // The glow's corners carry the camera's corner directions; the shader turns them a quarter in
    // the view plane, which keeps the square facing the camera.
    const cVector3 corners[4] = {up - right, up + right, (up + right) * -1.0f, right - up};
    const float uvs[4][2] = {{gu1, gv1}, {gu2, gv1}, {gu1, gv2}, {gu2, gv2}};
    const cVector3 centre{front0.position[0], front0.position[1], front0.position[2]};
    sTraceVertex glow[4];
    for (int32_t k = 0; k < 4; ++k)
        glow[k] = {{centre.x, centre.y, centre.z},
                   {corners[k].x, corners[k].y, corners[k].z},
                   glowColour,
                   {uvs[k][0], uvs[k][1], uvs[k][0], uvs[k][1]},
                   s.glowSize};
    // Two repeated vertices join the head quad to the glow with triangles of no area.
    write[0] = write[-1];
    write[1] = glow[0];
    write += 2;
    for (const sTraceVertex& vertex : glow)
        *write++ = vertex;
}

bool cTraceLine::BuildMesh() {
    if (meshFailed) return false;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return false;
    material = CreateMaterialByName(cString(kShader));
    if (!material) {
        meshFailed = true;
        return false;
    }
    material->SetConstantFloat("AnimFrac", &animFraction);
    if (cTextureAtlasItem* first = FrameItem(settings->animated ? settings->firstFrame : 0))
        material->SetTexture(0, first->Texture());
    cMesh* mesh = AttachNewMesh(this, cString(kVertexFormat), material, D3DPT_TRIANGLESTRIP, 0, 0, 0);
    if (!mesh) {
        meshFailed = true;
        return false;
    }
    mesh->SetBoundingSphere(GetLocalBoundingSphere());
    if (mesh->GetSubsetCount() > 0) {
        mesh->GetSubset(0)->SetVertexCount(0);
        mesh->GetSubset(0)->SetPrimitiveCount(0);
    }
    return true;
}

void cTraceLine::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || camera->GetRenderMode() != 0 || count < 2) return;
    std::lock_guard<std::mutex> guard(renderLock);
    if (!GetMesh() && !BuildMesh()) return;
    cMesh* mesh = GetMesh();
    cMeshSubset* subset = mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cD3DVertexBuffer* buffer = mesh->GetVertexStream(0);
    if (!subset || !buffer) return;
    const cMatrix4& eye = camera->WorldMatrix();
    BuildVertices(eye.Axis(0), eye.Axis(1), vertices);
    const auto n = static_cast<uint32_t>(vertices.size());
    uint8_t* out = n > 0 ? buffer->Lock(n, 0) : nullptr;
    if (!out) return;
    std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), n * sizeof(sTraceVertex), out);
    buffer->Unlock();
    subset->SetVertexCount(static_cast<int32_t>(n));
    subset->SetPrimitiveCount(static_cast<int32_t>(n) - 2);
    c3dObject::Render(context, lodValue, dissolveValue, clipCode);
}
