#pragma once
// An animated part of an entity model: a node named "part_..." that effects can be attached to
// (smoke from a funnel, a burning engine). The effects follow the node and live as long as the part.
#include "core/RefCounted.h"
#include "environment/Effect.h"

#include <vector>

class c3dNode;
class cEffectDef;

class MEntityModelPart {
public:
    explicit MEntityModelPart(c3dNode* node) : node(node) {}
    // Stops every effect and lets it play out.
    ~MEntityModelPart();
    MEntityModelPart(const MEntityModelPart&) = delete;
    MEntityModelPart& operator=(const MEntityModelPart&) = delete;

    // Starts the effect attached to the node at the node's own place; nothing without a definition.
    void AddEffect(cEffectDef* definition);

    c3dNode* Node() const { return node; }
    const std::vector<cRefPtr<cEffect>>& Effects() const { return effects; }

private:
    // Belongs to the model's node tree.
    c3dNode* node;
    std::vector<cRefPtr<cEffect>> effects;
};
