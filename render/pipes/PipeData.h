#pragma once
// What a mesh subset whose shader names an instancing kind carries for the render pipes: its
// instancing-group id (every subset with pipe data is a group of its own) and the writer of its
// kind. A subset whose shader instead names an instanced twin carries the twin too: its opaque
// items are drawn together through the twin with the subset's own material, so they look as they
// do one at a time.
#include "core/RefCounted.h"
#include "render/pipes/InstanceWriter.h"

#include <cstdint>

class cShaderDefinition;

class cPipeData : public cRefCounted {
public:
    // Takes the next group id and a reference to the writer.
    explicit cPipeData(cInstanceWriter* writer);
    // As above, for the subset drawn with source: a reference to its twin, which draws the group.
    cPipeData(cInstanceWriter* writer, cShaderDefinition* twin, const cShaderDefinition* source);
    ~cPipeData() override;
    cPipeData(const cPipeData&) = delete;
    cPipeData& operator=(const cPipeData&) = delete;

    int32_t GetGroupId() const { return groupId; }
    cInstanceWriter* GetWriter() const { return writer.Get(); }
    // The twin that draws the group in the items' own colours; null for a shader that is
    // instanced itself (its groups draw in their debug colour).
    cShaderDefinition* GetTwin() const { return twin; }
    // The definition the twin stands for: an item whose material has since taken another is
    // drawn on its own.
    const cShaderDefinition* GetSource() const { return source; }

private:
    int32_t groupId;
    cRefPtr<cInstanceWriter> writer;
    cShaderDefinition* twin = nullptr; // counted
    const cShaderDefinition* source = nullptr;
};

// Pipe data for an instancing kind (one reference), null when the kind names no writer.
cPipeData* CreatePipeData(const cString& instancingKind);
// Pipe data of the twin's kind for subsets drawn with source (one reference), null when the twin
// is missing or names no known kind.
cPipeData* CreateTwinPipeData(cShaderDefinition* twin, const cShaderDefinition* source);
