#include "render/shaders/ShaderVariable.h"

#include <iterator>

const char* cShaderVariable::SemanticName(int32_t semantic) {
    static const char* const kNames[] = {"POSITION",     "COLOR",       "TEXCOORD", "NORMAL", "BINORMAL", "TANGENT",
                                         "BLENDINDICES", "BLENDWEIGHT", "FOG",      "INDEX",  "VPOS"};
    return semantic >= 0 && semantic < static_cast<int32_t>(std::size(kNames)) ? kNames[semantic] : "";
}
