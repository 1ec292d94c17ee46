#pragma once
// A panel of any size drawn from one picture without stretching its border: the picture is cut
// into nine parts by four border sizes; corners keep their size, edges stretch along their length
// and the centre both ways. Holds visual states like the icon.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "gui/elements/GuiState.h"

#include <array>
#include <vector>

struct sGuiFrameState : sGuiState {
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

class cGuiFrameBox : public cGuiElement, public cPooledObject<cGuiFrameBox, 16> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiFrameBox, 16>::operator new;
    using cPooledObject<cGuiFrameBox, 16>::operator delete;

    static constexpr int32_t kVertexCount = 54;
    static constexpr float kDefaultFrameX = 0.058332998f;
    static constexpr float kDefaultFrameY = 0.077776998f;

    cGuiFrameBox() : cGuiElement(kGuiFrameBox) {}
    cGuiFrameBox(const cGuiFrameBox& other);
    cGuiElement* Copy() const override { return new cGuiFrameBox(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void SetPivot(float x, float y) override;
    void SetSize(float w, float h) override;
    void Init() override;
    void Build() override;
    void WriteVertices(std::vector<sGuiVertex>& out) const override;
    void AfterClone() override;

    // Writes the 54 vertices of the nine parts for the size; false (nothing written) without a
    // current state or without its texture size.
    bool BuildNineSlice(const float quadSize[2]);
    // The nine parts of a picture (rectangle of a texture of the given reference size) cut by the
    // borders and laid out at size; false when the picture has no size.
    static bool NineSlice(const float rect[4], const float textureSize[2], const float bordersX[2],
                          const float bordersY[2], const float quadSize[2], std::array<sGuiVertex, kVertexCount>& out);
    void ApplyState(int32_t index);
    void ShowState(int32_t index);
    void ReapplyState() { ApplyState(currentState); }
    void SetState(const sGuiFrameState& state, int32_t index);
    int32_t GetCurrentState() const { return currentState; }
    int32_t GetStateCount() const { return static_cast<int32_t>(states.size()); }
    const sGuiFrameState* GetState(int32_t index) const;
    int32_t AddState(const cString& textureName, const float* statePivot, const float* stateSize);
    void SetStateTexture(int32_t index, cTexture* texture);
    void SetStateTextureName(int32_t index, const cString& name);
    // The state's whole texture on the 960 x 720 reference screen.
    void GetStateTextureSize(int32_t index, float out[2]) const;
    void SetShaderName(const cString& name);

    const std::array<sGuiVertex, kVertexCount>& Vertices() const { return vertices; }
    bool HasGeometry() const { return built; }
    const cString& MaterialName() const { return materialName; }

    bool hasTexture = true;
    float frameSizesX[2] = {kDefaultFrameX, kDefaultFrameX};
    float frameSizesY[2] = {kDefaultFrameY, kDefaultFrameY};

private:
    // Puts the nine parts, the texture and the constants into the node's mesh and material.
    void DrawNineSlice(bool newMaterial, cTexture* texture);

    int16_t currentState = -1;
    std::vector<sGuiFrameState> states;
    cString shaderName;
    cString materialName;
    std::array<sGuiVertex, kVertexCount> vertices{};
    bool built = false;
};
