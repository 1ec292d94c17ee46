#pragma once
// One member of a shader definition's "VertexInput" or "Interpolators" list: a named value of a
// scalar type with one to four components and a Direct3D 9 semantic. The generator declares it in
// the interface structs and packs interpolators by its component mask.
#include "core/String.h"

#include <cstdint>

class cShaderVariable {
public:
    // Value types.
    static constexpr int32_t kFloat = 0;
    static constexpr int32_t kInt = 1;
    // Semantics.
    static constexpr int32_t kPosition = 0;
    static constexpr int32_t kColor = 1;
    static constexpr int32_t kTexcoord = 2;
    static constexpr int32_t kNormal = 3;
    static constexpr int32_t kBinormal = 4;
    static constexpr int32_t kTangent = 5;
    static constexpr int32_t kBlendIndices = 6;
    static constexpr int32_t kBlendWeight = 7;
    static constexpr int32_t kFog = 8;
    static constexpr int32_t kIndex = 9;
    static constexpr int32_t kVpos = 10;

    // The HLSL name of a semantic code, "" for an unknown one.
    static const char* SemanticName(int32_t semantic);

    cString name{"undef"};
    int32_t valueType = kFloat;
    int32_t components = 0;
    // Bit 0 x to bit 3 w: the components the generator packs; 0 as read from a file.
    int32_t componentMask = 0;
    int32_t semantic = kPosition;
    int32_t semanticIndex = 0;
};
