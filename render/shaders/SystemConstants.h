#pragma once
// The float constants the engine supplies to every generated shader itself: camera matrices,
// time, fog, lighting, shadows, skinning and per-object values. The registry fixes their names,
// shapes and ids, the order in which shader text declares them and the registers of the first
// 77 (c0 to c76), which the per-camera block fills and uploads in one call per shader type. The
// rest get their registers from the compiler; a pass learns them from its compiled shader and the
// draw of one object writes them into the staging buffers (cObjectConstants).
//
// The renderer makes the registry after the render-state names and deletes it with itself.
#include "core/RegisteredSingleton.h"
#include "core/math/Matrix4.h"
#include "render/shaders/ShaderConstantDesc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cCamera;
class cScene;
class cDirectionalLight;

class cSystemConstants : public cRegisteredSingleton<cSystemConstants> {
public:
    // Ids of the system constants (11 and 17 are not used).
    enum eId : uint32_t {
        kWorldMat = 0,
        kInvWorldMat = 1,
        kViewMat = 2,
        kInvViewMat = 3,
        kInvViewProjMat = 4,
        kViewProjMat = 5,
        kProjMat = 6,
        kScreenToTextureMat = 7,
        kCloudShadowMat = 8,
        kWorldSpaceEyePos = 9,
        kDirLightWorldSpaceDir = 10,
        kDirLightDiffuseColor = 12,
        kDirLightSpecularColor = 13,
        kSpecularPower = 14,
        kAmbientColor = 15,
        kAmbientCube = 16,
        kFogColor = 18,
        kFogDirColor4 = 19,
        kFogParams = 20,
        kFogHeightParams = 21,
        kCausticsScale = 22,
        kCausticsColor = 23,
        kVtxElemScale = 24,
        kVtxElemOffset = 25,
        kShadowMapMat0 = 26,
        kShadowMapMat1 = 27,
        kShadowMapMat2 = 28,
        kShadowMapMat3 = 29,
        kShadowLightDir = 30,
        kShadowLimits = 31,
        kShadowDepthScale = 32,
        kFogUWParams = 33,
        kFogUWHeightParams = 34,
        kFogUWColor = 35,
        kIsOverWave = 36,
        kShadowMapSizeData = 37,
        kTime = 38,
        kElapsedTime = 39,
        kBoneMatrices = 40,
        kPrevBoneMatrices = 41,
        kSkinMatrices = 42,
        kVisibility = 43,
        kLODValue = 44,
        kPointLightCount = 45,
        kPointLightsData = 46,
        kMatDiffColor = 47,
        kSysParam0 = 48,
        kSysParam1 = 49,
        kSysParam2 = 50,
        kSysParam3 = 51,
        kWorldSpaceCamXaxis = 52,
        kWorldSpaceCamYaxis = 53,
    };
    // Ids run from 0 to 53.
    static constexpr uint32_t kIdCount = 54;
    // Registers c0 to c76 are fixed: they hold the per-camera block.
    static constexpr uint32_t kFixedRegisters = 77;
    // The staging buffers and the constant file of a shader: 256 float4 registers.
    static constexpr uint32_t kRegisterFileSize = 256;

    using tBlock = float[kFixedRegisters][4];

    // Fills the table; registers the instance.
    cSystemConstants();
    ~cSystemConstants() override;

    // The 52 constants in declaration order.
    const std::vector<cShaderConstantDesc>& GetList() const { return list; }
    // The constant of the name (same length, compared without regard to case), or null.
    const cShaderConstantDesc* Find(std::string_view name) const;
    const cShaderConstantDesc* Find(const cString& name) const {
        return Find(std::string_view(name.CStr(), static_cast<size_t>(name.Length())));
    }
    // The fixed first register of a constant, or kNoRegister for one the compiler places.
    uint32_t FixedRegister(uint32_t id) const;

    // The declaration of one constant in shader text ("float4x4 cViewMat : register(c7);"); reg
    // at or past 77 writes no register clause.
    static std::string Declaration(const cShaderConstantDesc& constant, uint32_t reg);
    // Every constant's declaration, one per line, in table order.
    void AppendDeclarations(std::string& text) const;

    // Row index (0 to 3) of the system-parameter table; others are ignored. The values reach the
    // shaders as cSysParam0 to 3 at the next camera fill.
    void SetSystemParam(int32_t index, float x, float y, float z, float w);
    const float (&GetSystemParam(int32_t index) const)[4] { return systemParams[index & 3]; }

    // The per-camera block for the scene (may be null) and camera; registers whose source is
    // absent hold zero.
    void BuildFrameConstants(const cScene* scene, cCamera& camera, tBlock& block) const;
    // Builds the block and uploads c0 to c76 as vertex-shader, then pixel-shader constants. The
    // scene's first light (when it is directional) becomes the camera's light.
    void SetFrameConstants(const cScene* scene, cCamera& camera);

    // The light registers (cDirLightDiffuseColor, cDirLightSpecularColor, cDirLightWorldSpaceDir)
    // of a directional light, or zero without one; underwater (render mode 3) takes the light's
    // underwater diffuse colour.
    static void FillLightRegisters(const cDirectionalLight* light, bool underwater, float (&diffuse)[4],
                                   float (&specular)[4], float (&direction)[4]);
    // Loads another directional light into the light registers of both stages for the draws that
    // follow (a node lit by a light that is not the camera's); nothing is sent while the light and
    // the underwater choice are the ones loaded.
    void LoadDirectionalLight(const cDirectionalLight* light, bool underwater);
    // Puts the camera's light back after a node drawn with others.
    void RestoreFrameLight() { LoadDirectionalLight(frameLight, frameUnderwater); }
    const cDirectionalLight* GetFrameLight() const { return frameLight; }
    const cDirectionalLight* GetLoadedLight() const { return loadedLight; }

    // Register k of a matrix constant holds column k of the engine's row-vector matrix.
    static void WriteTransposed(const cMatrix4& matrix, float (*registers)[4], uint32_t columns);

private:
    std::vector<cShaderConstantDesc> list;
    uint32_t fixedRegister[kIdCount];
    float systemParams[4][4] = {};
    // The light the last camera fill loaded, and the light the registers hold now.
    const cDirectionalLight* frameLight = nullptr;
    const cDirectionalLight* loadedLight = nullptr;
    bool frameUnderwater = false;
    bool loadedUnderwater = false;
};

// The staging buffers of the per-object constants (registers 77 up to a pass's upload end), one
// for the vertex and one for the pixel shader, shared by every draw on the device thread. Each
// writer takes the first register and the register count the pass's constant table gives and
// writes no register past that count nor past the register file.
class cObjectConstants {
public:
    static constexpr uint32_t kMaxPointLights = 4;

    struct sPointLight {
        float point[4] = {};
        float color[4] = {}; // already multiplied by the intensity
    };

    float (*Registers(bool pixel))[4] { return pixel ? pixelRegisters : vertexRegisters; }

    // A matrix, transposed, over count registers (2, 3 or 4 columns as the compiler allocated).
    void WriteMatrix(bool pixel, uint32_t reg, uint32_t count, const cMatrix4& matrix);
    void WriteVector(bool pixel, uint32_t reg, uint32_t count, float x, float y, float z, float w);
    // Three registers per matrix (its columns 0 to 2), stopping at count registers.
    void WriteBones(bool pixel, uint32_t reg, uint32_t count, const cMatrix4* matrices, uint32_t matrixCount);
    // cPointLightCount gets n = min(lightCount, 4); the data two registers per light.
    void WritePointLights(bool pixel, uint32_t countReg, uint32_t dataReg, uint32_t dataCount,
                          const sPointLight* lights, uint32_t lightCount);
    // Uploads registers 77 up to end of each buffer; nothing when end is not above 77.
    void Upload(uint32_t vertexEnd, uint32_t pixelEnd) const;

private:
    // The registers that may be written from reg on, at most count.
    static uint32_t Room(uint32_t reg, uint32_t count);

    float vertexRegisters[cSystemConstants::kRegisterFileSize][4] = {};
    float pixelRegisters[cSystemConstants::kRegisterFileSize][4] = {};
};

// The shared staging buffers.
cObjectConstants& GetObjectConstants();
