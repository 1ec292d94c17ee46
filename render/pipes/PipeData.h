#pragma once
// What a mesh subset whose shader names an instancing kind carries for the render pipes: its
// instancing-group id (every subset with pipe data is a group of its own) and the writer of its
// kind.
#include "core/RefCounted.h"
#include "render/pipes/InstanceWriter.h"

#include <cstdint>

class cPipeData : public cRefCounted {
public:
    // Takes the next group id and a reference to the writer.
    explicit cPipeData(cInstanceWriter* writer);

    int32_t GetGroupId() const { return groupId; }
    cInstanceWriter* GetWriter() const { return writer.Get(); }

private:
    int32_t groupId;
    cRefPtr<cInstanceWriter> writer;
};

// Pipe data for an instancing kind (one reference), null when the kind names no writer.
cPipeData* CreatePipeData(const cString& instancingKind);
