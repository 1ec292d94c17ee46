#pragma once
// The words shader definition files use for Direct3D 9 states ("ZWRITE", "ADDRU", "COLOROP" ...)
// and the readers of a definition's sub-tables that use them: a table of named states, one
// "Samplers" entry and one "VertexInput" or "Interpolators" entry.
//
// Values in the files are the numbers of the Direct3D 9 enumerations themselves; a float state's
// value is kept as the bit pattern of the single-precision number, as Direct3D 9 takes it. Names
// are matched exactly (case matters), and a table is read in the order of the name array, not of
// the file. The readers never fail: a missing or mistyped value keeps its default.
//
// The renderer makes the one instance and deletes it (the registry of singletons does not own it,
// so it never goes before the renderer); definitions are read while it exists.
#include "core/String.h"
#include "render/shaders/ShaderSamplerDesc.h"
#include "render/shaders/ShaderVariable.h"
#include "render/shaders/StateList.h"

#include <atomic>
#include <cstdint>
#include <vector>

class cScriptValue;

class cRenderStateNames {
public:
    static constexpr uint32_t kInteger = 0;
    static constexpr uint32_t kFloat = 1;

    struct sName {
        cString name;
        uint32_t state = 0;
        uint32_t kind = kInteger;
    };
    using cNames = std::vector<sName>;

    // Becomes the instance.
    cRenderStateNames();
    // Clears the instance when it is this one.
    virtual ~cRenderStateNames();
    cRenderStateNames(const cRenderStateNames&) = delete;
    cRenderStateNames& operator=(const cRenderStateNames&) = delete;

    // The instance, or null while no renderer exists.
    static cRenderStateNames* Get() { return instance.load(std::memory_order_acquire); }

    const cNames& RenderStates() const { return renderStates; }
    const cNames& SamplerStates() const { return samplerStates; }
    const cNames& TextureStageStates() const { return textureStageStates; }

    // Adds to list one pair for every name of names whose field in table is a number; a state the
    // list holds already keeps its value.
    static void ReadStateList(cStateList& list, const cNames& names, const cScriptValue& table);
    // One "Samplers" entry.
    cShaderSamplerDesc ReadSampler(const cScriptValue& entry) const;
    // One positional entry {name, value type, components, semantic, semantic index}.
    static cShaderVariable ReadVariable(const cScriptValue& entry);

private:
    static inline std::atomic<cRenderStateNames*> instance{nullptr};

    cNames renderStates;
    cNames samplerStates;
    cNames textureStageStates;
};
