#pragma once
// A part of a disc or a ring, filled from a start angle through a fraction of the full turn:
// gauges, cool-down clocks, radial menus and radar sweeps. The arc is built of 5 degree steps; the
// texture is read radially (mode 0), laid over the disc and turned (mode 2) or along the ring
// (mode 1). Screens change the value directly or through a value fade (animation track 2).
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "render/Texture.h"

#include <array>
#include <cstdint>

class cMesh;

class cGuiSection : public cGuiElement, public cPooledObject<cGuiSection, 8> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiSection, 8>::operator new;
    using cPooledObject<cGuiSection, 8>::operator delete;

    static constexpr int32_t kRadial = 0;
    static constexpr int32_t kRing = 1;
    static constexpr int32_t kDisc = 2;
    // A full turn: 72 steps, 73 rim points, two ring vertices per point, two ring triangles a step.
    static constexpr int32_t kSteps = 72;
    static constexpr int32_t kMaxVertices = 146;
    static constexpr int32_t kMaxIndices = 432;

    cGuiSection() : cGuiElement(kGuiSection) {}
    cGuiSection(const cGuiSection& other);
    cGuiElement* Copy() const override { return new cGuiSection(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void SetSize(float w, float h) override;
    void Init() override;
    void AfterClone() override;

    // Writes the geometry of the current values into the node's mesh.
    virtual void Rebuild();

    // Nothing when all four equal the stored ones.
    void SetValues(float newValue, float newStartAngle, float newU0, float newU1);
    void GetValues(float* outValue, float* outStartAngle, float* outU0, float* outU1) const;
    void SetTextureAngle(float angle);
    // Nothing when the name equals the stored one without regard to case.
    void SetTexture(const cString& name);
    // Draws a texture the caller holds through a window of it (left, top, right, bottom in texture
    // units), rebuilt only when either changes: a radar picture cut round a moving centre. A later
    // SetTexture by name loads that texture again.
    void SetTextureWindow(cTexture* picture, const float window[4]);

    float GetValue() const { return value; }
    float GetStartAngle() const { return startAngle; }
    int32_t GetStepCount() const { return stepCount; }
    int32_t GetTextureMode() const { return textureMode; }
    // The geometry of the last build: vertices in the element's box and triangle-list indices.
    int32_t VertexCount() const { return vertexCount; }
    int32_t PrimitiveCount() const { return primitiveCount; }
    const std::array<sGuiVertex, kMaxVertices>& Vertices() const { return vertices; }
    const std::array<uint16_t, kMaxIndices>& Indices() const { return indices; }
    int32_t Rebuilds() const { return rebuilds; }

    float textureAngle = 0.0f;
    float u0 = 0.0f;
    float u1 = 1.0f;
    float rimWidthPercent = 0.5f;
    bool clockWise = true;
    int32_t textureMode = kRadial;

private:
    // The k-th rim point's angle.
    float RimAngle(int32_t k, float filled) const;
    void RimPoint(float angle, float scale, sGuiVertex& out) const;
    void BuildFan();
    void BuildRing();
    void Draw();

    cString textureName;
    float value = 0.0f;
    float startAngle = 0.0f;
    cRefPtr<cTexture> texture;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t stepCount = 0;
    std::array<sGuiVertex, kMaxVertices> vertices{};
    std::array<uint16_t, kMaxIndices> indices{};
    int32_t vertexCount = 0;
    int32_t primitiveCount = 0;
    int32_t rebuilds = 0;
};

// Track 2 of a section: moves its value toward a target at a rate per second. Elements of other
// kinds have no value, so on them it ends at once.
class cGuiSectionValueFade : public cGuiSectionFadeTrack {
public:
    using cGuiSectionFadeTrack::cGuiSectionFadeTrack;
    void SetFade(float targetValue, float ratePerSecond) {
        goal = targetValue;
        rate = ratePerSecond;
    }

protected:
    bool Step(float dt) override;

private:
    float goal = 1.0f;
    float rate = 1.0f;
};
