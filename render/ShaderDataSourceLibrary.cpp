#include "render/ShaderTextureLibrary.h"

cShaderTextureLibrary* GetShaderTextureLibrary() {
    return cShaderTextureLibrary::GetOrCreate();
}
