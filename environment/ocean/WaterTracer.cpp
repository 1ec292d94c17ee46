#include "environment/ocean/WaterTracer.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/WaterTracerTemplate.h"
#include "render/Material.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "platform/graphics/GraphicsTypes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr float kTracerTwoPi = 2.0f * std::numbers::pi_v<float>;

float Length2D(float x, float z) {
    return std::sqrt(x * x + z * z);
}

// The unit vector of (x, z), or (0, 0) for a zero vector.
void Unit2D(float x, float z, float& outX, float& outZ) {
    const float length = Length2D(x, z);
    outX = length > 0.0f ? x / length : 0.0f;
    outZ = length > 0.0f ? z / length : 0.0f;
}

cVector3 Unit3D(const cVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? cVector3{v.x / length, v.y / length, v.z / length} : cVector3{};
}

} // namespace

// --- Pool ---

struct cWaterTracerPool::Block {
    struct Slot {
        alignas(cWaterTracer) unsigned char object[sizeof(cWaterTracer)];
        uint32_t blockIndex;
    };
    Slot slots[kSlotsPerBlock];
    uint16_t freeStack[kSlotsPerBlock];
    uint16_t freeCount;
};

namespace {

// Built by the static initialisers, before any tracer exists, so that it outlives every scene that
// may still hold a tracer when the process ends.
cWaterTracerPool g_tracerPool;

} // namespace

cWaterTracerPool& cWaterTracerPool::Instance() {
    return g_tracerPool;
}

cWaterTracerPool::cWaterTracerPool() {
    blocks.reserve(32);
}

cWaterTracerPool::~cWaterTracerPool() {
    for (Block* block : blocks)
        ::operator delete (block, std::align_val_t{alignof(Block)});
    blocks.clear();
}

cWaterTracerPool::Block* cWaterTracerPool::NewBlock(uint32_t index) {
    auto* block = static_cast<Block*>(::operator new (sizeof(Block), std::align_val_t{alignof(Block)}));
    for (int32_t i = 0; i < kSlotsPerBlock; ++i) {
        block->slots[i].blockIndex = index;
        block->freeStack[i] = static_cast<uint16_t>(kSlotsPerBlock - 1 - i);
    }
    block->freeCount = kSlotsPerBlock;
    return block;
}

void* cWaterTracerPool::Allocate() {
    cLockGuard guard(lock);
    if (hint < 0) {
        if (blocks.size() == blocks.capacity()) blocks.reserve(blocks.capacity() * 2 + 2);
        blocks.push_back(NewBlock(static_cast<uint32_t>(blocks.size())));
        hint = static_cast<int32_t>(blocks.size()) - 1;
    }
    Block* block = blocks[static_cast<size_t>(hint)];
    const uint16_t slot = block->freeStack[--block->freeCount];
    if (block->freeCount == 0) {
        int32_t next = -1;
        for (size_t i = static_cast<size_t>(hint) + 1; i < blocks.size(); ++i)
            if (blocks[i]->freeCount > 0) {
                next = static_cast<int32_t>(i);
                break;
            }
        hint = next;
    }
    return block->slots[slot].object;
}

uint32_t cWaterTracerPool::BlockIndexOf(const void* memory) {
    return reinterpret_cast<const Block::Slot*>(memory)->blockIndex;
}

void cWaterTracerPool::Release(void* memory) {
    if (!memory) return;
    cLockGuard guard(lock);
    auto* slot = static_cast<Block::Slot*>(memory);
    const uint32_t index = slot->blockIndex;
    Block* block = blocks[index];
    block->freeStack[block->freeCount++] = static_cast<uint16_t>(slot - block->slots);
    if (index < static_cast<uint32_t>(hint)) hint = static_cast<int32_t>(index);
}

void cWaterTracerPool::Compact() {
    size_t i = 0;
    while (i < blocks.size()) {
        if (blocks[i]->freeCount != kSlotsPerBlock) {
            ++i;
            continue;
        }
        ::operator delete (blocks[i], std::align_val_t{alignof(Block)});
        blocks[i] = blocks.back();
        blocks.pop_back();
        if (i < blocks.size())
            for (Block::Slot& slot : blocks[i]->slots)
                slot.blockIndex = static_cast<uint32_t>(i);
    }
    hint = -1;
    for (size_t j = 0; j < blocks.size(); ++j)
        if (blocks[j]->freeCount > 0) {
            hint = static_cast<int32_t>(j);
            break;
        }
}

int32_t cWaterTracerPool::LiveCount() const {
    int32_t live = 0;
    for (const Block* block : blocks)
        live += kSlotsPerBlock - block->freeCount;
    return live;
}

int64_t cWaterTracerPool::LivePointCount() const {
    int64_t points = 0;
    for (const Block* block : blocks) {
        bool isFree[kSlotsPerBlock] = {};
        for (uint16_t i = 0; i < block->freeCount; ++i)
            isFree[block->freeStack[i]] = true;
        for (int32_t s = 0; s < kSlotsPerBlock; ++s)
            if (!isFree[s]) points += reinterpret_cast<const cWaterTracer*>(block->slots[s].object)->LivePointCount();
    }
    return points;
}

void cWaterTracerPool::Tick(float frameTime) {
    sinceLog += frameTime;
    if (sinceLog < 1.0f) return;
    sinceLog = std::fmod(sinceLog, 1.0f);
    if (!HasDebugLogSink()) return;
    cLockGuard guard(lock);
    DebugPrintf("cWaterTracerPool: %d tracers, %lld points\n", LiveCount(), static_cast<long long>(LivePointCount()));
}

cRecursiveLock& GetTracerCreationLock() {
    static cRecursiveLock lock;
    return lock;
}

// --- Tracer ---

void* cWaterTracer::operator new(size_t size) {
    if (size != sizeof(cWaterTracer)) throw std::bad_alloc();
    return cWaterTracerPool::Instance().Allocate();
}

void cWaterTracer::operator delete(void* memory) {
    cWaterTracerPool::Instance().Release(memory);
}

cWaterTracer::cWaterTracer(cOceanSurface* ocean, cTexture* texture0, cTexture* texture1, cWaterTracerTemplate* shared)
    : c3dObject(cString("SkinedWaterTracer")), tracerTemplate(shared) {
    tracerTemplate->AddRef();
    ring.resize(static_cast<size_t>(tracerTemplate->BoneCount()));
    MakeMesh(texture0, texture1);
    SetDissolve(0.0f, false);
    if (tracerTemplate->IsLocalSpace()) SetSphere(tracerTemplate->BoundingSphere());
    if (cScene* floating = ocean ? ocean->GetFloatingScene() : nullptr) {
        // The scene's tree keeps a reference of its own.
        AddRef();
        SetScene(floating);
    }
}

cWaterTracer::~cWaterTracer() {
    if (material) material->Release();
    tracerTemplate->Release();
}

void cWaterTracer::MakeMesh(cTexture* texture0, cTexture* texture1) {
    cMesh* shared = tracerTemplate->GpuMesh();
    if (!shared) return;
    material = CreateMaterialByName(cString(tracerTemplate->ShaderName()));
    if (!material) return;
    if (texture0) material->SetTexture(0, texture0);
    if (texture1) material->SetTexture(1, texture1);
    if (tracerTemplate->IsLocalSpace()) {
        material->SetConstantVec4Array("cParams0", params0, 1);
    } else {
        material->SetConstantVec4Array("BoneData0", boneData0, kBoneRows);
        material->SetConstantVec4Array("BoneData1", boneData1, kBoneRows);
        material->SetConstantVec4Array("cZScale0", zScale0, 1);
        material->SetConstantVec4Array("cZScale1", zScale1, 1);
    }
    material->SetConstantFloat("Fade", &materialFade);
    cRefPtr<cMesh> own;
    own.Attach(new cMesh);
    own->SetVertexStream(0, shared->GetVertexStream(0));
    own->SetIndexBuffer(shared->GetIndexBuffer());
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return;
    subset->SetPrimitiveType(D3DPT_TRIANGLELIST);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(static_cast<int32_t>(tracerTemplate->VertexTotal()));
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(static_cast<int32_t>(tracerTemplate->TriangleTotal()));
    subset->BuildVertexDeclaration(own.Get());
    subset->SetMaterial(material);
    own->AddSubset(subset.Get());
    SetMesh(0, own.Get());
}

void cWaterTracer::SetSphere(const cVector4& value) {
    sphere = value;
    SetBoundingSphere(value);
}

float cWaterTracer::Heading(float x, float z) {
    float ux = x, uz = z;
    if (Length2D(x, z) > 0.0f) Unit2D(x, z, ux, uz);
    const float angle = ux > 1.0f ? 0.0f : ux < -1.0f ? std::numbers::pi_v<float> : std::acos(ux);
    return uz < 0.0f ? kTracerTwoPi - angle : angle;
}

int32_t cWaterTracer::LivePointCount() const {
    int32_t count = 0;
    for (const WaterTracerPoint* p = newest; p && count < static_cast<int32_t>(ring.size()); p = p->older)
        ++count;
    return count;
}

void cWaterTracer::AddPoint(const cVector3& position, const cVector3& unitDirection) {
    WaterTracerPoint* point = &ring[static_cast<size_t>(writeIndex)];
    // The overwritten point leaves the chain.
    if (point->newer && point->newer->older == point) point->newer->older = nullptr;
    writeIndex = (writeIndex + 1) % static_cast<int32_t>(ring.size());
    ++pointsLaid;

    *point = WaterTracerPoint{};
    point->x = position.x;
    point->z = position.z;
    point->dirX = unitDirection.x;
    point->dirZ = unitDirection.z;
    point->time = clock;
    point->older = newest;
    point->width = point->width2 = (width0 + speedFactor * (width1 - width0)) * widthScale;
    point->alpha = std::clamp(alphaScale * speedFactor * fade, 0.0f, 1.0f);
    if (newest) newest->newer = point;
    newest = point;
    if (WaterTracerPoint* older = point->older) {
        Unit2D(point->x - older->x, point->z - older->z, older->dirX, older->dirZ);
        older->segmentLength = Length2D(point->x - lastX, point->z - lastZ);
        point->trailDistance = older->trailDistance + Length2D(point->x - older->x, point->z - older->z);
    } else {
        point->trailDistance = 0.0f;
        point->alpha = 0.1f;
    }
}

void cWaterTracer::Update(float time, const cVector3& position, const cVector3& direction, float factor) {
    const float dt = time - clock;
    speedFactor = factor;
    clock = time;
    const bool skinned = !localSpace;
    if (active) {
        if (newest) {
            if (!skinned) {
                textureScroll += Length2D(position.x - lastX, position.z - lastZ) * textureRate;
                lastX = position.x;
                lastZ = position.z;
                float fx = 0.0f, fz = 0.0f;
                Unit2D(direction.x, direction.z, fx, fz);
                cMatrix4 world;
                world.m[0][0] = -fz, world.m[0][1] = 0.0f, world.m[0][2] = fx;
                world.m[1][0] = 0.0f, world.m[1][1] = 1.0f, world.m[1][2] = 0.0f;
                world.m[2][0] = fx, world.m[2][1] = 0.0f, world.m[2][2] = fz;
                world.SetTranslation({position.x, 0.0f, position.z});
                SetWorldMatrix(world);
            } else {
                Unit2D(position.x - newest->x, position.z - newest->z, newest->dirX, newest->dirZ);
                newest->segmentLength = Length2D(position.x - newest->x, position.z - newest->z);
                if (newest->older) newest->trailDistance = newest->older->trailDistance + newest->segmentLength;
                newest->time = time;
            }
        }
        if (firstUpdate) {
            if (skinned) SetSphere({position.x, position.y, position.z, spacing});
            startTime = time;
            lastX = position.x;
            lastZ = position.z;
            AddPoint(position, Unit3D(direction));
            firstUpdate = false;
        } else if (skinned && Length2D(position.x - lastX, position.z - lastZ) >= spacing) {
            AddPoint(position, Unit3D(direction));
            Unit2D(direction.x, direction.z, newest->dirX, newest->dirZ);
            newest->segmentLength = 0.0f;
            newest->time = time;
            lastX = position.x;
            lastZ = position.z;
            float minX = newest->x, maxX = newest->x, minZ = newest->z, maxZ = newest->z;
            for (const WaterTracerPoint* p = newest->older; p; p = p->older) {
                minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
                minZ = std::min(minZ, p->z), maxZ = std::max(maxZ, p->z);
            }
            SetSphere({(minX + maxX) / 2.0f, 0.0f, (minZ + maxZ) / 2.0f, Length2D(maxX - minX, maxZ - minZ) / 2.0f});
        }
    }
    if (skinned) {
        const int32_t last = tracerTemplate->BoneCount() - 1;
        const int32_t t = pointsLaid < 2 ? 0 : std::min(static_cast<int32_t>(pointsLaid) - 2, last);
        drawVertices = tracerTemplate->BoneVertexCount(t);
        drawTriangles = tracerTemplate->BoneTriangleCount(t);
        if (pointsLaid >= 2) shown = true;
    } else {
        drawVertices = tracerTemplate->VertexTotal();
        drawTriangles = tracerTemplate->TriangleTotal();
        shown = true;
    }
    if (cMesh* mesh = GetMesh(); mesh && mesh->GetSubsetCount() > 0) {
        mesh->GetSubset(0)->SetVertexCount(static_cast<int32_t>(drawVertices));
        mesh->GetSubset(0)->SetPrimitiveCount(static_cast<int32_t>(drawTriangles));
    }
    fade = std::min((time - startTime) * fadeInRate, 1.0f);
    SetDissolve(drawVertices > 0 ? 1.0f : 0.0f, false);
    if (!active && !skinned) {
        remainingTime -= dt;
        SetFade(remainingTime);
    }
}

void cWaterTracer::Stop() {
    active = false;
    remainingTime = 1.0f;
    if (newest) newest->alpha = 0.1f;
}

bool cWaterTracer::IsAlive() const {
    if (!shown || active) return true;
    if (localSpace) return remainingTime > 0.0f;
    if (!newest) return true;
    const float age = clock - newest->time;
    const float faded = std::clamp(std::sqrt(std::max(age, 0.0f) * inverseLength), 0.0f, 1.0f);
    return (1.0f - faded) * newest->alpha > 0.02f;
}

void cWaterTracer::SetFade(float value) {
    materialFade = value;
}

bool cWaterTracer::FillConstants(int32_t passIndex) {
    if (passIndex != kDrawPass) return false;
    if (localSpace) {
        params0[0] = textureScroll;
        params0[1] = speedFactor;
        params0[2] = std::clamp(alphaScale * speedFactor * fade, 0.0f, 1.0f);
        return true;
    }
    zScale0[0] = newest ? newest->segmentLength : 0.0f;
    zScale0[1] = widthScaler;
    zScale0[2] = widthOffset;
    zScale0[3] = 0.0f;
    zScale1[0] = spacing;
    zScale1[1] = inverseLength;
    zScale1[2] = displacementScale;
    zScale1[3] = clock;
    int32_t row = 0;
    for (const WaterTracerPoint* p = newest; p && row < kBoneRows; p = p->older, ++row) {
        float* bone0 = &boneData0[4 * row];
        float* bone1 = &boneData1[4 * row];
        const float age = clock - p->time;
        // A point laid this very frame has no age yet: it starts invisible.
        const float young = age > 0.0f ? std::clamp(0.25f / age, 0.0f, 1.0f) : 1.0f;
        bone0[0] = p->x;
        bone0[1] = p->z;
        bone0[2] = Heading(p->dirX, p->dirZ);
        bone0[3] = p->width;
        bone1[0] = p->alpha * (1.0f - young);
        bone1[1] = p->time - clock;
        bone1[2] = p->trailDistance * textureRate;
        bone1[3] = p->width2;
    }
    return true;
}

bool cWaterTracer::IsVisibleFor(cCamera* camera, float) {
    return camera && FillConstants(camera->GetPassIndex());
}
