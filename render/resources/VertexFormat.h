#pragma once
// The layout of one vertex stream: its elements (offset, declaration type, usage) in the order
// they were added, the same elements listed per usage, and the stride. Vertex buffers take their
// stride and element offsets from it; vertex declarations combine up to four of them, one per
// stream.
//
// A layout is named by a ".mvfm" name, which is the layout itself (no file is read): a letter
// code of usage letters, each followed by a type token ("pf43nf43uf42.mvfm": a three-float
// position, a three-float normal, a two-float texture coordinate), or one of the engine's older
// descriptive names ("ship.mvfm"), which stand for a letter code.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/VertexBuffer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The declaration type that ends a declaration.
inline constexpr int32_t kDeclTypeUnused = 17;

class cVertexFormat : public cRefCounted {
public:
    static constexpr int32_t kUsageCount = 15;

    // Bytes of a declaration type (4 for the end marker); 0 for a code outside the table.
    static int32_t GetTypeSize(int32_t type);
    static int32_t GetTypeSize(const cVertexElement& element) { return GetTypeSize(element.type); }

    // Adds an element; offset -1 places it at the next offset. The next offset grows by the
    // type's size either way, and the stride is the sum of all element sizes (not the end of the
    // last element). An element's usage index is its place among the elements of its usage.
    void AddElement(int32_t type, int32_t usage, int32_t offset = -1);
    // Empties the elements and usage lists and sets the stride to 0; the next offset stays.
    void Clear();
    void RecomputeStride();

    // Whether the format has at least n + 1 elements of the usage.
    bool HasElement(int32_t usage, int32_t n) const { return FindElement(usage, n) >= 0; }
    // The place in the element list of the n-th element of the usage, or -1.
    int32_t FindElement(int32_t usage, int32_t n) const;
    // The n-th element of the usage; -1 for the offset and type (0 for the size) when there is none.
    int32_t GetElementOffset(int32_t usage, int32_t n) const;
    int32_t GetElementType(int32_t usage, int32_t n) const;
    int32_t GetElementSize(int32_t usage, int32_t n) const;

    uint32_t GetStride() const { return stride; }
    int32_t GetElementCount() const { return static_cast<int32_t>(elements.size()); }
    std::span<const cVertexElement> Elements() const { return elements; }
    uint32_t NextOffset() const { return nextOffset; }

    // The layout a ".mvfm" name stands for (name lower-cased or not), or null when the name is no
    // valid layout: a letter outside the usage and type tables, an extension other than ".mvfm",
    // or no element at all. The new format carries one reference, the caller's.
    static cVertexFormat* CreateFromName(std::string_view name);
    // The letter code a descriptive name stands for ("ship.mvfm"); empty for any other name.
    static std::string_view FindAlias(std::string_view name);
    // The descriptive names in table order with their letter codes.
    struct sAlias {
        std::string_view alias;
        std::string_view code;
    };
    static std::span<const sAlias> Aliases();

private:
    const cVertexElement* UsageElement(int32_t usage, int32_t n) const;

    uint32_t nextOffset = 0;
    std::vector<cVertexElement> elements;
    std::array<std::vector<cVertexElement>, kUsageCount> byUsage;
    uint32_t stride = 0;
};
