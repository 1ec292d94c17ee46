// The sea surface's own drawing: the projected grid mesh, the two materials with their constants,
// the upload of the wave levels and the heights brought to the vertex shader; and the wave-damp
// meshes taken out of terrain models.
#include "environment/ocean/OceanMapGenerator.h"
#include "environment/ocean/OceanSurface.h"
#include "platform/graphics/HalfFloat.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/batches/RenderItem.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/VertexFormat.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kDrawingManaged = 1;
constexpr uint32_t kIndex16 = 101;

cMaterial* MakeMaterial(const char* name) {
    return CreateMaterialByName(cString(name));
}

} // namespace

// --- Materials and grid ---

void cOceanSurface::CreateSurfaceMaterials() {
    mapGenerator.Attach(cOceanMapGenerator::Create(this, gridColumns, gridRows));
    surfaceMaterial.Attach(MakeMaterial(simpleOcean      ? "ocean_simple.mshd"
                                        : vertexTextures ? "ocean_vertexsampler.mshd"
                                                         : "ocean.mshd"));
    underwaterMaterial.Attach(
        MakeMaterial(vertexTextures ? "oceanunderwater_vertexsampler.mshd" : "oceanunderwater.mshd"));
    for (cMaterial* material : {surfaceMaterial.Get(), underwaterMaterial.Get()}) {
        if (!material) continue;
        material->SetOwner(this, false);
        material->SetDrawCallback(&cOceanSurface::OnSurfaceMaterialDraw);
        BindSurfaceConstants(*material, material == underwaterMaterial.Get());
    }
    if (surfaceMaterial) surfaceMaterial->SetTexture(0, reflectionTexture.Get());
    if (startDetail <= 0) ChoosePixelPath(startDetail);
    // The draw callback binds the heights after the draw's textures are set, so it serves the frame
    // after: bound here as well, the first frame's surface already stands on its waves.
    if (vertexTextures && mapGenerator)
        for (cMaterial* material : {surfaceMaterial.Get(), underwaterMaterial.Get()})
            if (material) material->SetTexture(8, mapGenerator->GetHeightScaleTexture());

    cRenderer* renderer = cRenderer::Instance();
    sVertexDeclarationKey key;
    cRefPtr<cVertexFormat> gridFormat, heightFormat;
    gridFormat.Attach(renderer->GetVertexFormat(cString("projocean.mvfm")));
    key.formats[key.count++] = gridFormat.Get();
    if (!vertexTextures) {
        heightFormat.Attach(renderer->GetVertexFormat(cString("oceanheightmap.mvfm")));
        key.formats[key.count++] = heightFormat.Get();
    }
    gridDeclaration.Attach(renderer->GetVertexDeclaration(key));

    surfaceObject->SetLocalMatrix(cMatrix4::Identity());
    surfaceMesh.Attach(new cMesh);
    surfaceObject->SetMesh(0, surfaceMesh.Get(), -1.0f, -1.0f);
    BuildGrid();

    for (cRefPtr<cD3DTexture2D>& texture : waveTextures)
        texture.Attach(
            renderer->CreateTexture(cWaveField::kSize, cWaveField::kSize, kWaveLevels, D3DFMT_A16B16G16R16F, kDrawingManaged));
}

void cOceanSurface::BindSurfaceConstants(cMaterial& material, bool underwaterOnly) {
    material.SetConstantVec4("cNormalMapScales", normalMapInvScale.data());
    material.SetConstantVec4("cNormalMapOffset0", normalMapOffset0.data());
    material.SetConstantVec2("cNormalMapOffset1", normalMapOffset1.data());
    constexpr const char* kCorners[4] = {"cCorner0", "cCorner1", "cCorner2", "cCorner3"};
    for (size_t i = 0; i < 4; ++i)
        material.SetConstantVec4(kCorners[i], &grid.gridCorners[i].x);
    material.SetConstantMatrix("cRefractionMat", &refractionTexMatrix.m[0][0]);
    material.SetConstantMatrix("cReflectionMat", &reflectionTexMatrix.m[0][0]);
    material.SetConstantVec4("cFresnelParams", fresnel.data());
    material.SetConstantVec4("cSprayTint", sprayTint.data());
    if (underwaterOnly) {
        material.SetConstantVec4("cUWRefractionTintColor", uwRefractionTint.data());
        material.SetConstantVec3("cUWGlow", underwaterGlow.data());
        return;
    }
    material.SetConstantVec4Array("cFrustumCorners", &frustumCorners[0].x, 4);
    material.SetConstantVec4("cLerpFactor", lerpFactor.data());
    material.SetConstantVec4("cSkyReflectionData", skyReflection.data());
    material.SetConstantVec4("cLocalReflectionTintColor", localReflectionTint.data());
    material.SetConstantVec4("cReflectionTintColor", reflectionTint.data());
    material.SetConstantVec4("cRefractionTintColor", refractionTint.data());
    material.SetConstantVec4("cUnderWaterColor", uwFogColor.data());
    material.SetConstantVec4("cSzorzok", multipliers.data());
    material.SetConstantVec4Array("cDepthSampleOffsets", &depthSampleOffsets[0].x, 9);
    material.SetConstantMatrix("cFunnyMatrix", &funnyMatrix.m[0][0]);
}

void cOceanSurface::ChoosePixelPath(int32_t level) {
    lowDetail = level <= 0 && !simpleOcean && vertexTextures;
    cRenderer* renderer = cRenderer::Instance();
    if (!surfaceMaterial || !renderer || simpleOcean || !vertexTextures) return;
    cShaderDefinition* definition =
        renderer->GetShader(cString(lowDetail ? "ocean_low_vertexsampler.mshd" : "ocean_vertexsampler.mshd"));
    if (!definition) {
        lowDetail = false;
        return;
    }
    // A new shader drops the material's constant bindings: they are bound again to the same floats.
    if (definition != surfaceMaterial->GetShaderDefinition()) {
        surfaceMaterial->SetShaderDefinition(definition);
        BindSurfaceConstants(*surfaceMaterial, false);
    }
    ReleaseRef(definition);
}

std::vector<float> cOceanSurface::BuildGridVertices(int32_t columns, int32_t rows) {
    std::vector<float> out;
    if (columns < 1 || rows < 1) return out;
    out.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 2);
    // Accumulated step by step in floats, so the last vertex may miss 1.0 by rounding.
    const float stepU = columns > 1 ? 1.0f / static_cast<float>(columns - 1) : 0.0f;
    const float stepV = rows > 1 ? 1.0f / static_cast<float>(rows - 1) : 0.0f;
    float v = 0.0f;
    for (int32_t i = 0; i < rows; ++i, v += stepV) {
        float u = 0.0f;
        for (int32_t j = 0; j < columns; ++j, u += stepU) {
            out.push_back(u);
            out.push_back(v);
        }
    }
    return out;
}

std::vector<uint16_t> cOceanSurface::BuildGridIndices(int32_t columns, int32_t rows) {
    std::vector<uint16_t> out;
    if (rows < 2 || columns < 1) return out;
    int32_t direction = 1;
    for (int32_t r = 1; r < rows; ++r) {
        int32_t c = direction > 0 ? 0 : columns - 1;
        while (c >= 0 && c < columns) {
            out.push_back(static_cast<uint16_t>((r - 1) * columns + c));
            out.push_back(static_cast<uint16_t>(r * columns + c));
            c += direction;
        }
        // Back to the last column visited, in the row above, to turn the strip.
        out.push_back(static_cast<uint16_t>((r - 1) * columns + c - direction));
        direction = -direction;
    }
    return out;
}

void cOceanSurface::BuildGrid() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !surfaceMesh) return;
    surfaceMesh->ClearSubsets();
    surfaceMesh->SetIndexBuffer(nullptr);
    gridVertices.Reset();

    const int32_t count = gridColumns * gridRows;
    const std::vector<float> vertices = BuildGridVertices(gridColumns, gridRows);
    const std::vector<uint16_t> indices = BuildGridIndices(gridColumns, gridRows);
    cRefPtr<cVertexFormat> format;
    format.Attach(renderer->GetVertexFormat(cString("projocean.mvfm")));
    gridVertices.Attach(renderer->CreateVertexBuffer(static_cast<uint32_t>(count), kDrawingManaged, format.Get()));
    if (gridVertices)
        if (uint8_t* out = gridVertices->Lock(static_cast<uint32_t>(count), 0)) {
            std::memcpy(out, vertices.data(), vertices.size() * sizeof(float));
            gridVertices->Unlock();
        }
    cRefPtr<cD3DIndexBuffer> indexBuffer;
    indexBuffer.Attach(renderer->CreateIndexBuffer(static_cast<uint32_t>(count) * 2, kDrawingManaged, kIndex16));
    if (indexBuffer && !indices.empty())
        if (uint8_t* out = indexBuffer->Lock(static_cast<uint32_t>(indices.size()), 0)) {
            std::memcpy(out, indices.data(), indices.size() * sizeof(uint16_t));
            indexBuffer->Unlock();
        }
    surfaceMesh->SetIndexBuffer(indexBuffer.Get());
    surfaceMesh->SetVertexStream(0, gridVertices.Get());

    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    subset->SetPrimitiveType(D3DPT_TRIANGLESTRIP);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(count);
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(std::max(static_cast<int32_t>(indices.size()) - 2, 0));
    subset->SetIndexed(true);
    subset->SetMaterial(surfaceMaterial.Get());
    subset->AddVertexStream(gridVertices.Get());
    if (!vertexTextures && mapGenerator) {
        surfaceMesh->SetVertexStream(1, mapGenerator->GetHeightBuffer());
        subset->AddVertexStream(mapGenerator->GetHeightBuffer());
    }
    subset->SetVertexDeclaration(gridDeclaration.Get());
    subset->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1e10f});
    surfaceMesh->AddSubset(subset.Get());
}

void cOceanSurface::UploadWaveTextures() {
    cD3DTexture2D* texture = waveTextures[0].Get();
    if (!texture) return;
    for (int32_t level = 0; level < kWaveLevels && static_cast<uint32_t>(level) < texture->GetLevelCount(); ++level) {
        const int32_t side = cWaveField::kSize >> level;
        D3DLOCKED_RECT locked{};
        if (!texture->LockRect(static_cast<uint32_t>(level), locked, nullptr, 0)) continue;
        const std::vector<sWaveTexel>& texels = waveLevels[static_cast<size_t>(level)];
        for (int32_t y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                    static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch));
            for (int32_t x = 0; x < side; ++x) {
                const float* v = texels[static_cast<size_t>(y * side + x)].values;
                const float four[4] = {v[0], v[1], v[2], v[1]};
                platform::Float32To16Array(row + 4 * x, four, 4);
            }
        }
        texture->UnlockRect(static_cast<uint32_t>(level));
    }
}

void cOceanSurface::BindHeightData() {
    if (!mapGenerator) return;
    if (vertexTextures) {
        cTexture* heights = mapGenerator->GetHeightScaleTexture();
        surfaceMaterial->SetTexture(8, heights);
        underwaterMaterial->SetTexture(8, heights);
        if (shadowReceiver && shadowReceiver->GetMesh() && shadowReceiver->GetMesh()->GetSubset(0))
            if (cMaterial* material = shadowReceiver->GetMesh()->GetSubset(0)->GetMaterial())
                material->SetTexture(0, heights);
        return;
    }
    mapGenerator->ReadBackHeights();
    for (int32_t i = 0; surfaceMesh && i < surfaceMesh->GetSubsetCount(); ++i)
        surfaceMesh->GetSubset(i)->SetVertexStream(1, mapGenerator->GetHeightBuffer());
}

void cOceanSurface::OnSurfaceMaterialDraw(cRenderItem* item) {
    cMaterial* material = item && item->subset ? item->subset->GetMaterial() : nullptr;
    auto* surface = material ? dynamic_cast<cOceanSurface*>(material->GetOwner()) : nullptr;
    if (!surface) return;
    surface->BindHeightData();
    surface->GrabRefraction();
}

// --- Wave-damp sources ---

void cOceanSurface::AddWaveDampSource(c3dNode* root) {
    if (!root) return;
    ExtractWaveDampMeshes(root, root);
    dampSourceRoots.push_back(root);
}

void cOceanSurface::ExtractWaveDampMeshes(c3dNode* root, c3dNode* node) {
    auto* object = dynamic_cast<c3dObject*>(node);
    if (cMesh* mesh = object ? object->GetMesh() : nullptr) {
        std::vector<cRefPtr<cMeshSubset>> damp;
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
            cMeshSubset* subset = mesh->GetSubset(i);
            cMaterial* material = subset ? subset->GetMaterial() : nullptr;
            cShaderDefinition* definition = material ? material->GetShaderDefinition() : nullptr;
            if (!definition) continue;
            const std::string name(definition->GetName().CStr());
            const size_t slash = name.find_last_of('/');
            const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
            if (file.find("oceanwavedamp") != std::string::npos) damp.emplace_back(subset);
        }
        if (!damp.empty()) {
            mesh->ClearSubsets();
            // The node (with its subtree and its tree reference) moves to the wave-damp scene; the
            // list holds a reference of its own.
            node->AddRef();
            node->SetParent(nullptr);
            node->SetScene(mapGenerator ? mapGenerator->GetWaveDampScene() : nullptr);
            dampSources.emplace_back(root, node);
            const cVector3 offset = root->GetWorldMatrix().Translation();
            for (const cRefPtr<cMeshSubset>& subset : damp) {
                cWaveDampRegion region;
                region.owner = root;
                float minX = 1e10f, maxX = -1e10f, minZ = 1e10f, maxZ = -1e10f;
                cD3DVertexBuffer* stream = subset->GetVertexStream(0);
                if (!stream) stream = mesh->GetVertexStream(0);
                if (stream && stream->GetFormat()) {
                    const uint32_t count = stream->GetCount();
                    const uint32_t stride = stream->GetStride();
                    const int32_t position = stream->GetFormat()->GetElementOffset(0, 0);
                    if (const uint8_t* bytes = stream->Lock(count, 0, true); bytes && position >= 0) {
                        for (uint32_t v = 0; v < count; ++v) {
                            float xyz[3];
                            std::memcpy(xyz, bytes + static_cast<size_t>(v) * stride + position, sizeof xyz);
                            minX = std::min(minX, xyz[0]);
                            maxX = std::max(maxX, xyz[0]);
                            minZ = std::min(minZ, xyz[2]);
                            maxZ = std::max(maxZ, xyz[2]);
                        }
                        stream->Unlock();
                    }
                }
                region.SetBounds(minX + offset.x, minZ + offset.z, maxX + offset.x, maxZ + offset.z);
                if (LoadDampMap(subset->GetMaterial()->GetTexture(0), region)) dampRegions.push_back(std::move(region));
                mesh->AddSubset(subset.Get());
            }
        }
    }
    for (c3dNode* child = node->GetFirstChild(); child;) {
        c3dNode* next = child->GetNextSibling();
        ExtractWaveDampMeshes(root, child);
        child = next;
    }
}

void cOceanSurface::RemoveWaveDampSource(c3dNode* root) {
    std::erase(dampSourceRoots, root);
    for (auto found = std::find_if(dampSources.begin(), dampSources.end(),
                                   [root](const auto& pair) { return pair.first == root; });
         found != dampSources.end(); found = std::find_if(dampSources.begin(), dampSources.end(),
                                                          [root](const auto& pair) { return pair.first == root; })) {
        c3dNode* node = found->second;
        *found = dampSources.back();
        dampSources.pop_back();
        node->Detach();
        node->Release();
    }
    for (auto found = std::find_if(dampRegions.begin(), dampRegions.end(),
                                   [root](const cWaveDampRegion& region) { return region.owner == root; });
         found != dampRegions.end();
         found = std::find_if(dampRegions.begin(), dampRegions.end(),
                              [root](const cWaveDampRegion& region) { return region.owner == root; })) {
        *found = std::move(dampRegions.back());
        dampRegions.pop_back();
    }
}

bool cOceanSurface::LoadDampMap(cTexture* texture, cWaveDampRegion& region) {
    auto* texture2D = dynamic_cast<cD3DTexture2D*>(texture);
    if (!texture2D) return false;
    const int32_t level = cWaveDampRegion::FindDampLevel(texture2D->GetWidth(), texture2D->GetLevelCount());
    if (level < 0) return false;
    const uint32_t width = std::max(texture2D->GetWidth() >> level, 1u);
    const uint32_t height = std::max(texture2D->GetHeight() >> level, 1u);
    // Texels are read as 32-bit ARGB; other formats give no map.
    const uint32_t format = texture2D->GetFormat();
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return false;
    D3DLOCKED_RECT locked{};
    if (!texture2D->LockRect(static_cast<uint32_t>(level), locked, nullptr, D3DLOCK_READONLY)) return false;
    region.texels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        // The red byte of B, G, R, A.
        for (uint32_t x = 0; x < width; ++x)
            region.texels[static_cast<size_t>(y) * width + x] = row[4 * x + 2];
    }
    texture2D->UnlockRect(static_cast<uint32_t>(level));
    region.width = static_cast<float>(width);
    region.height = static_cast<float>(height);
    return true;
}
