#include "render/VertexFormatCache.h"

cVertexFormat* cVertexFormatCache::CreateFormat(const cString& name, uint32_t& size) {
    cVertexFormat* format = cVertexFormat::CreateFromName({name.CStr(), static_cast<size_t>(name.Length())});
    size = format ? format->GetStride() : 0;
    return format;
}
