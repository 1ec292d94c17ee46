#pragma once
// The GUI's textured rectangle: a list of visual states, each a texture (an atlas item or a file),
// its rectangle and the size and pivot the element takes while it is shown. One state is current;
// the quad can be cut to a part of its width or height (partial display) for bars and gauges.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "gui/elements/GuiState.h"

#include <array>
#include <vector>

struct sGuiIconState : sGuiState {
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};   // U0, V0, U1, V1
    float uvLurb[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // flip marks: left, up, right, bottom
    bool loadPending = false;
    bool loaded = false;

    // Stores a rectangle, mirrored as the flip marks say.
    void SetRect(const float value[4]);
};

class cGuiIcon : public cGuiElement, public cPooledObject<cGuiIcon, 64> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiIcon, 64>::operator new;
    using cPooledObject<cGuiIcon, 64>::operator delete;

    // Partial display types.
    static constexpr int32_t kWhole = 0;
    static constexpr int32_t kTopPart = 1;
    static constexpr int32_t kBottomPart = 2;
    static constexpr int32_t kLeftPart = 3;
    static constexpr int32_t kRightPart = 4;
    // Icons at least this wide (35 reference pixels) may draw with point filtering.
    static constexpr float kPointFilterMinWidth = 0.036458332f;

    explicit cGuiIcon(int32_t kind = kGuiIcon) : cGuiElement(kind) {}
    cGuiIcon(const cGuiIcon& other);
    ~cGuiIcon() override;
    cGuiElement* Copy() const override { return new cGuiIcon(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void SetPivot(float x, float y) override;
    void OnShowChanged(bool shown) override;
    void Update(float dt) override;
    void SetRotate(float angle) override;
    void SetScale(float x, float y) override;
    void SetSize(float w, float h) override;
    void Init() override;
    void Build() override;
    void WriteVertices(std::vector<sGuiVertex>& out) const override;
    void AfterClone() override;

    // Writes the four vertices (top-left, top-right, bottom-left, bottom-right) of the quad.
    void BuildQuad(const float rect[4], const float window[4], const float quadSize[2]);
    // Makes the state current and rebuilds the quad and the material choice.
    void ApplyState(int32_t index);
    void ShowStateFor(int32_t index, int32_t followUp, float seconds);
    // Shows the state with a partial display; repeating the shown state, type and ratio does nothing.
    void ShowState(int32_t index, int32_t type, float ratio);
    void ReapplyState() { ApplyState(currentState); }
    void SetState(const sGuiIconState& state, int32_t index);
    int32_t GetCurrentState() const { return currentState; }
    int32_t GetStateCount() const { return static_cast<int32_t>(states.size()); }
    const sGuiIconState* GetState(int32_t index) const;
    // Appends a state of the texture name (pivot and size default to the element's); answers its index.
    int32_t AddState(const cString& textureName, const float uvLurb[4], const float* statePivot,
                     const float* stateSize);
    void SetStateTexture(int32_t index, cTexture* texture, const float rect[4]);
    void SetStateTextureName(int32_t index, const cString& name, const float uvLurb[4]);
    int32_t AddStateTexture(cTexture* texture, const float rect[4]);
    // The natural size of a state: its rectangle of the texture on the 960 x 720 reference screen.
    void GetStateTextureSize(int32_t index, float out[2]) const;
    void SetShaderName(const cString& name);
    // Gives a texture that arrived late to every state of its name.
    void ApplyLoadedTexture(const cString& name, cTexture* texture);
    bool UsesLinearFiltering() const;

    // The four vertices as BuildQuad wrote them, relative to the element's top-left corner.
    const std::array<sGuiVertex, 4>& Quad() const { return quad; }
    // The shader the icon's material is made from.
    const cString& MaterialName() const { return materialName; }
    cTexture* BoundTexture() const { return boundTexture; }
    int32_t QuadBuilds() const { return quadBuilds; }
    int32_t GetPartialDisplayType() const { return partialType; }
    float GetPartialDisplayRatio() const { return partialRatio; }

    bool hasTexture = true;
    bool delayedTextureLoad = false;
    bool dynamicVB = false;
    float autoRotate = 0.0f;
    float textureWindow[4] = {0.0f, 0.0f, 1.0f, 1.0f};

protected:
    void MakePlaceholder(sGuiIconState& state);
    // The icon and every element above it are shown.
    bool ShownWithAncestors() const;
    // A delayed state's texture: at once when it is loaded already, else asked of the loader.
    void LoadDelayedState(int32_t index);
    // Puts the quad, the texture and the constants into the node's mesh and material.
    void DrawQuad(bool newMaterial);

    int16_t currentState = -1;
    std::vector<sGuiIconState> states;
    cString shaderName;
    int32_t partialType = 0;
    float partialRatio = 1.0f;
    float stateTimer = 0.0f;
    int16_t followUpState = 0;
    bool linearFiltering = false;
    bool materialBuilt = false;
    cString materialName;
    cTexture* boundTexture = nullptr;
    std::array<sGuiVertex, 4> quad{};
    int32_t quadBuilds = 0;
};

// Loads the textures of delayed icons in the background and hands them over when they arrive.
class cGuiTextureLoader {
public:
    static cGuiTextureLoader& Get();
    // Asks for the file unless the same icon already waits for it.
    void Request(const cString& name, cGuiIcon* icon);
    // The file arrived: every icon waiting for it gets the texture.
    void OnTextureLoaded(const cString& name);
    void RemoveIcon(cGuiIcon* icon);
    size_t PendingCount() const { return pending.size(); }

private:
    struct sRequest {
        cString name;
        cGuiIcon* icon;
    };
    std::vector<sRequest> pending;
};
