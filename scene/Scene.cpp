#include "scene/Scene.h"

#include "render/RenderContext.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/lights/LightSet.h"

namespace {

bool SameName(const cString& a, const cString& b) {
    return a.Length() == b.Length() && a.EqualsNoCaseStr(b);
}

} // namespace

cScene::cScene(const cString& name) : name(name) {}

cScene::~cScene() {
    ReleaseRef(lightSet);
    while (c3dNode* root = firstRoot) {
        root->Detach();
        // A root whose scene member disagrees would stay at the head: take it off by hand.
        if (firstRoot == root) RemoveRoot(root);
    }
}

void cScene::AddRoot(c3dNode* node) {
    node->SetSiblings(nullptr, firstRoot);
    if (firstRoot) firstRoot->SetSiblings(node, firstRoot->GetNextSibling());
    firstRoot = node;
}

c3dNode* cScene::RemoveRoot(c3dNode* node) {
    c3dNode* previous = node->GetPrevSibling();
    c3dNode* next = node->GetNextSibling();
    if (previous)
        previous->SetSiblings(previous->GetPrevSibling(), next);
    else if (firstRoot == node)
        firstRoot = next;
    else
        return next;
    if (next) next->SetSiblings(previous, next->GetNextSibling());
    node->SetSiblings(nullptr, nullptr);
    return next;
}

void cScene::SetLightSet(cLightSet* set) {
    SetRef(lightSet, set);
}

void cScene::Render(cRenderContext* context) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera) return;
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling())
        if (root->GetPassMask() & camera->GetCameraPassMask()) root->Render(context, lodValue, 1.0f, 0);
}

c3dNode* cScene::FindNode(const cString& nodeName, bool recurse) {
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling())
        if (SameName(root->GetName(), nodeName)) return root;
    if (!recurse) return nullptr;
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling())
        if (c3dNode* found = root->FindChild(nodeName, true)) return found;
    return nullptr;
}

c3dNode* cScene::FindNodeUnder(const cString& nodeName, const cString& excludedName) {
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling())
        if (SameName(root->GetName(), nodeName)) return root;
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling()) {
        if (SameName(root->GetName(), excludedName)) continue;
        if (c3dNode* found = root->FindChild(nodeName, true)) return found;
    }
    return nullptr;
}

void cScene::CollectAffectingLight(cPointLight* light) {
    for (c3dNode* root = firstRoot; root; root = root->GetNextSibling())
        root->CollectAffectingLight(light);
}

// No part of the game creates quad-tree nodes, so there is no root to update.
void cScene::UpdateQuadTrees() {}
