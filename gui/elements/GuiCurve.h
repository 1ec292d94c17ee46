#pragma once
// A textured ribbon along a smooth curve through points, each with its own half-width: order
// arrows and routes on the map screens. The curve is a Catmull-Rom spline sampled in fixed steps;
// a two-point curve is an arrow whose texture is spread unevenly over tail, shaft and head.
// Screens set the points at run time (clear, add, build); a layout may give them as "PosArray".
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "render/Material.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiCurve : public cGuiElement, public cPooledObject<cGuiCurve, 64> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiCurve, 64>::operator new;
    using cPooledObject<cGuiCurve, 64>::operator delete;

    using Point = std::array<float, 2>;
    // 16-bit indices reach 65,536 vertices: three across and ten rows a span allow this many points.
    static constexpr int32_t kMaxPoints = 2185;

    cGuiCurve() : cGuiElement(kGuiCurve) {}
    // A copy starts without points, texture or material.
    cGuiCurve(const cGuiCurve& other) : cGuiElement(other), cPooledObject<cGuiCurve, 64>() {}
    cGuiElement* Copy() const override { return new cGuiCurve(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void Init() override;
    void Build() override;

    virtual void Rebuild();

    void ClearPoints();
    // Points past kMaxPoints are refused (false).
    bool AddPoint(const Point& point, float halfWidth);
    void BuildExtended();
    // Does not rebuild.
    void SetTexture(const cString& name);

    // The geometry of the last build (positions in scene units, y scaled by 0.75).
    const std::vector<sGuiVertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    int32_t BuiltVertexCount() const { return builtVertexCount; }
    int32_t BufferBuilds() const { return bufferBuilds; }
    int32_t PosArrayCount() const { return static_cast<int32_t>(posArray.size()); }
    cMaterial* GetMaterial() const { return material.Get(); }

private:
    void Extend(const std::vector<Point>& from);

    std::vector<Point> extended;
    std::vector<float> widths;
    cString textureName;
    std::vector<Point> points;
    int32_t builtVertexCount = 0;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    cRefPtr<cMaterial> material;
    std::vector<Point> posArray;
    std::vector<sGuiVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t bufferBuilds = 0;
};
