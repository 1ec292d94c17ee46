#pragma once
// A scene node of the given name, hung under the parent when there is one: the model trees that the
// plane tests build by hand (canopy, cockpit, eye and gun-sight nodes).
#include "core/RefCounted.h"
#include "scene/3dNode.h"

inline cRefPtr<c3dNode> NamedNode(const char* name, c3dNode* parent = nullptr) {
    cRefPtr<c3dNode> node;
    node.Attach(new c3dNode(cString(name)));
    if (parent) parent->AddChild(node.Get());
    return node;
}
