#pragma once
// The renderer's vertex formats by ".mvfm" name: the name is the layout, so nothing is read and
// the name resolves to itself. A descriptive name and its letter code are two entries with equal
// layouts. The size each entry adds to the total is the format's stride.
#include "render/NamedResourceCache.h"
#include "render/resources/VertexFormat.h"

class cVertexFormatCache : public cNamedResourceCache {
public:
    cString ResolveName(const cString& name, const cString&) override { return name; }
    cRefCounted* Create(const cString& canonicalName, const cString&, uint32_t& size) override {
        return CreateFormat(canonicalName, size);
    }
    // The format a name stands for; null when the name is no layout.
    static cVertexFormat* CreateFormat(const cString& name, uint32_t& size);
};
