#include "units/weapons/DamageInspector.h"

#include "core/DebugLog.h"
#include "units/Fragile.h"
#include "world/DebugDrawCallbacks.h"
#include "world/entity/Entity.h"

#include <cstdio>

namespace {

constexpr int32_t kFragileType = 4;
constexpr int32_t kShipType = 6;

} // namespace

MDamageInspector::MDamageInspector() {
    cDebugDrawCallbacks::Add(&MDamageInspector::DrawPass, this);
}

MDamageInspector::~MDamageInspector() {
    cDebugDrawCallbacks::Remove(&MDamageInspector::DrawPass, this);
}

void MDamageInspector::DrawPass(void* inspector) {
    static_cast<MDamageInspector*>(inspector)->Draw();
}

MDamageInspector* GetDamageInspector() {
    return MDamageInspector::GetOrCreate();
}

void MDamageInspector::SetEntity(SEntity* entity) {
    // The screens hand over their unit every frame: the link is made again only for a new one.
    if (entity == Entity()) return;
    inspected = entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

void MDamageInspector::Draw() {
    lines.clear();
    SEntity* entity = Entity();
    if (!enabled || !entity || !entity->IsType(kFragileType)) return;
    float x0 = 0.0f, y0 = 0.0f;
    Print(entity, x0, y0);
}

void MDamageInspector::Print(SEntity* entity, float& x0, float& y0) {
    y0 += 2.0f;
    const char* name = entity->GetName();
    lines.push_back({550.0f + x0 - 10.0f, 50.0f + y0, name ? name : ""});
    DebugPrintLine("%s", lines.back().text.c_str());
    y0 += 13.0f;
    if (entity->IsType(kShipType)) {
        const auto* fragile = dynamic_cast<const MFragile*>(entity);
        char text[64];
        std::snprintf(text, sizeof(text), "flooded: %3.3f", fragile ? fragile->GetFloodingLevel() : 0.0f);
        lines.push_back({550.0f + x0, 50.0f + y0, text});
        DebugPrintLine("%s", text);
        y0 += 13.0f;
    }
    x0 += 20.0f;
    for (SEntity* child = entity->firstChild; child; child = child->nextSibling)
        if (child->IsType(kFragileType)) Print(child, x0, y0);
    x0 -= 20.0f;
}
