#pragma once
// The instance writers: each kind names the vertex format of its per-instance records and writes
// one record per render item of an instanced draw. "generic" writes the node's world matrix as
// three float4 rows; "building" adds up to three of the node's lights.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

struct cRenderItem;

class cInstanceWriter : public cRefCounted {
public:
    // The per-instance vertex format of the kind.
    virtual const char* GetInstanceFormat() const = 0;
    // Floats per instance record.
    virtual int32_t GetRecordFloats() const = 0;
    // Writes the record of item into out (GetRecordFloats floats).
    virtual void WriteInstance(const cRenderItem& item, float* out) const = 0;
    const cString& GetKind() const { return kind; }

protected:
    explicit cInstanceWriter(const char* kindName) : kind(kindName) {}

private:
    cString kind;
};

class cGenericInstanceWriter : public cInstanceWriter {
public:
    static constexpr const char* kFormat = "uf44uf44uf44.mvfm";
    cGenericInstanceWriter() : cInstanceWriter("generic") {}
    const char* GetInstanceFormat() const override { return kFormat; }
    int32_t GetRecordFloats() const override { return 12; }
    void WriteInstance(const cRenderItem& item, float* out) const override;
};

class cBuildingInstanceWriter : public cInstanceWriter {
public:
    static constexpr const char* kFormat = "uf44uf44uf44uf44uf44uf44uf44uf44uf44.mvfm";
    cBuildingInstanceWriter() : cInstanceWriter("building") {}
    const char* GetInstanceFormat() const override { return kFormat; }
    int32_t GetRecordFloats() const override { return 36; }
    void WriteInstance(const cRenderItem& item, float* out) const override;
};

// The writer of an instancing kind ("generic" or "building", any case; one reference), null for
// any other name.
cInstanceWriter* CreateInstanceWriter(const cString& kind);
