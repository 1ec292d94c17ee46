// The plane's model parts that failures change: the cockpit nodes, the broken-wing meshes and what
// a plane that lost a wing still shows.
#include "units/air/Plane.h"

#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "render/PostProcessPipeline.h"
#include "render/cockpit/CockpitView.h"
#include "scene/3dNode.h"
#include "units/PlayerUnit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The burst where a wing breaks off.
constexpr int32_t kWingBreakEffect = 11;
// Hidden nodes also move far out of the way, so that nothing under them shows or is hit.
constexpr float kHiddenOffset = 100000.0f;

// A model node answers to the first word of its name: the rest ("aileron_r 20") is data of the
// part's own (a control surface's travel).
bool FirstWordIs(const cString& name, const char* word) {
    const char* text = name.CStr();
    if (!text) return false;
    const size_t length = std::strlen(word);
    return std::strncmp(text, word, length) == 0 && (text[length] == '\0' || text[length] == ' ');
}

// Every node below root whose first word is the word, in tree order.
void CollectNamed(c3dNode* root, const char* word, std::vector<c3dNode*>& found) {
    for (c3dNode* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (FirstWordIs(child->GetName(), word)) found.push_back(child);
        CollectNamed(child, word, found);
    }
}

c3dNode* FindNamed(c3dNode* root, const char* word) {
    std::vector<c3dNode*> found;
    CollectNamed(root, word, found);
    return found.empty() ? nullptr : found.front();
}

void HideNode(c3dNode* node) {
    node->SetDissolve(0.0f, false);
    node->SetPosition({kHiddenOffset, kHiddenOffset, kHiddenOffset});
}

// The numbered rotor nodes of a model: base, then base0, base1 ... as long as they exist.
void CollectNumbered(c3dNode* root, const char* base, std::vector<c3dNode*>& parts) {
    if (c3dNode* node = FindNamed(root, base)) parts.push_back(node);
    for (int32_t i = 0;; ++i) {
        const std::string name = std::string(base) + std::to_string(i);
        c3dNode* node = FindNamed(root, name.c_str());
        if (!node) break;
        parts.push_back(node);
    }
}

} // namespace

void MPlane::PrepareModelParts() {
    if (!modelRoot || preparedModel == modelRoot) return;
    preparedModel = modelRoot;
    if (c3dNode* inner = FindNamed(modelRoot, "belsocockpit")) HideNode(inner);
    if (c3dNode* outer = FindNamed(modelRoot, "kulsocockpit")) outer->SetDissolve(1.0f, false);
    // The broken wings wait where they stand until a wing breaks off.
    std::vector<c3dNode*> broken;
    modelRoot->CollectByName(broken, cString("szarny letorik"));
    for (c3dNode* node : broken)
        node->SetDissolve(0.0f, false);
}

c3dNode* MPlane::GetCockpitNode() const {
    return modelRoot ? FindNamed(modelRoot, "belsocockpit") : nullptr;
}

namespace {

// The renderer's cockpit view, when the renderer has its post-processing.
cCockpitView* CockpitHolder() {
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    return pipeline ? pipeline->GetCockpitView() : nullptr;
}

} // namespace

void MPlane::EnterCockpitView() {
    c3dNode* inner = GetCockpitNode();
    c3dNode* outer = modelRoot ? FindNamed(modelRoot, "kulsocockpit") : nullptr;
    cCockpitView* holder = CockpitHolder();
    if (!inner || !outer || !holder) return;
    inner->SetPosition({0.0f, 0.0f, 0.0f});
    HideNode(outer);
    cockpitShown = true;
    holder->SetCockpitNode(inner);
}

void MPlane::LeaveCockpitView() {
    c3dNode* inner = GetCockpitNode();
    c3dNode* outer = modelRoot ? FindNamed(modelRoot, "kulsocockpit") : nullptr;
    if (cCockpitView* holder = CockpitHolder(); inner && outer && holder) {
        HideNode(inner);
        outer->SetDissolve(1.0f, false);
        outer->SetPosition({0.0f, 0.0f, 0.0f});
        cockpitShown = false;
        holder->SetCockpitNode(nullptr);
    }
    cockpitHeadMatrix.SetIdentity();
    cockpitHeadInverse.SetIdentity();
}

void MPlane::UpdateCockpitView() {
    if (!cockpitShown || GetControlledEntity() != this) return;
    cMatrix4 r;
    if (std::fabs(headYaw) > 0.001f) MatrixRotationY(r, -headYaw);
    if (std::fabs(headPitch) > 0.001f) {
        cMatrix4 nod, turned;
        MatrixRotationX(nod, headPitch);
        nod.Multiply(r, turned);
        r = turned;
    }
    cockpitHeadMatrix = r;
    MatrixInverseRotation(cockpitHeadInverse, r);
}

void MPlane::BreakWing(bool right) {
    failures[right ? 1 : 2] = true;
    if (!modelRoot) return;
    std::vector<c3dNode*> wing;
    CollectNamed(modelRoot, right ? "rwing" : "lwing", wing);
    c3dNode* aileron = FindNamed(modelRoot, right ? "aileron_r" : "aileron_l");
    // A wing already gone (its nodes far out) breaks no second time.
    const bool present = wing.empty() || wing.front()->GetPosition().x != kHiddenOffset;
    if (aileron && !wing.empty() && present) {
        HideNode(aileron);
        cVector3 sum{};
        for (c3dNode* node : wing)
            sum = sum + node->GetWorldMatrix().Translation();
        const cVector3 mean = sum * (1.0f / static_cast<float>(wing.size()));
        cVector3 local;
        TransformPoint(local, mean, modelRoot->GetInvWorldMatrix());
        cRefPtr<cEffectDef> burst;
        burst.Attach(GetEffectById(kWingBreakEffect, false));
        if (cEffect* effect = AttachEffectAt(modelRoot, burst.Get(), local, true, false, 0)) {
            effect->autoRelease = true;
            effect->Release();
        }
        for (c3dNode* node : wing)
            HideNode(node);
    }
    // The broken wing falls away once, with the wing that goes.
    if (present) {
        std::vector<c3dNode*> broken;
        modelRoot->CollectByName(broken, cString(right ? "jobbszarny letorik" : "balszarny letorik"));
        for (c3dNode* node : broken)
            DetachPart(node);
    }
    KeepDamageParts();
}

void MPlane::KeepDamageParts() {
    if (!modelRoot) return;
    std::vector<c3dNode*> parts;
    if (c3dNode* engine = FindNamed(modelRoot, "engine")) parts.push_back(engine);
    for (const char* base : {"rotor", "rotor_still", "rotor_still_dam"})
        CollectNumbered(modelRoot, base, parts);
    for (const char* word : {"fuselage", "lwing", "rwing", "elevator", "rudder"})
        CollectNamed(modelRoot, word, parts);
    for (const char* word : {"aileron_l", "aileron_r", "kulsocockpit", "belsocockpit"})
        if (c3dNode* node = FindNamed(modelRoot, word)) parts.push_back(node);
    for (c3dNode* child = modelRoot->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (strcasecmp(child->GetName().CStr() ? child->GetName().CStr() : "", "MeshHolder") == 0) continue;
        bool keep = false;
        for (c3dNode* part : parts)
            keep = keep || part == child;
        if (!keep) HideNode(child);
    }
}
