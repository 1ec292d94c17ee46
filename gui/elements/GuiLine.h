#pragma once
// A polyline in the element's colour: straight segments through points in the element's own
// coordinates. Screens clear it, add points and build; a layout may give "Points". Points are
// written into the existing buffers, which grow to twice the needed room only when full.
#include "core/RefCounted.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "render/Material.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiLine : public cGuiElement, public cPooledObject<cGuiLine, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiLine, 32>::operator new;
    using cPooledObject<cGuiLine, 32>::operator delete;

    using Point = std::array<float, 2>;
    // 16-bit indices name at most this many points.
    static constexpr int32_t kMaxPoints = 65536;

    cGuiLine() : cGuiElement(kGuiLine) {}
    // The copy takes the pending points; its geometry is made again by Init or AfterClone.
    cGuiLine(const cGuiLine& other) : cGuiElement(other), cPooledObject<cGuiLine, 32>(), pending(other.pending) {}
    cGuiElement* Copy() const override { return new cGuiLine(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    // The empty geometry.
    void Init() override;
    void Build() override;
    void AfterClone() override;

    virtual void Clear();
    // Moves the pending points into the geometry.
    virtual void BuildLine();
    // Refused (false) once the line holds kMaxPoints points.
    bool AddPoint(float x, float y);

    int32_t BuiltCount() const { return builtCount; }
    int32_t Capacity() const { return capacity; }
    size_t PendingCount() const { return pending.size(); }
    int32_t DrawnVertices() const;
    int32_t DrawnPrimitives() const;
    int32_t BufferBuilds() const { return bufferBuilds; }
    const std::vector<sGuiVertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }

private:
    void Grow(int32_t newCapacity);
    void MakeGeometry();
    void Upload();

    std::vector<Point> pending;
    int32_t builtCount = 0;
    int32_t capacity = 4;
    std::vector<sGuiVertex> vertices = std::vector<sGuiVertex>(4);
    std::vector<uint16_t> indices = std::vector<uint16_t>(8);
    cRefPtr<cMaterial> material;
    int32_t bufferBuilds = 0;
};
