// The entity's first initialisation phase (scene properties or saved state) and its save routine.
#include "world/GameWorld.h"
#include "core/properties/PropertySink.h"
#include "script/ScriptContext.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "script/GameScriptContext.h"

#include <cstring>

namespace {

constexpr int32_t kMatrixFloats = 16;

} // namespace

void SEntity::ReadProperties() {
    const SEntityPropertySource* source = propertySource.get();
    if (!source) return;
    if (source->Kind() == SEntityPropertySource::kKindTree) {
        CPropTree* tree = source->Tree();
        if (!tree) return;
        // A tree without "Race" or "Party" keeps the defaults.
        if (const CPropValue* value = tree->Find("Race")) race = value->GetInt();
        if (const CPropValue* value = tree->Find("Party")) party = value->GetInt();
        if (const CPropValue* value = tree->Find("GuiName")) SetGuiName(cString(value->GetString()), 0);
        if (tree->HasKey("SetHierarchy")) {
            // The placement applies once.
            tree->Remove("SetHierarchy");
            WorldOperator* gameWorld = g_World ? g_World->worldObjects.get() : nullptr;
            SEntity* newParent = nullptr;
            const CPropValue* path = tree->Find("HierarchyParent");
            if (path && path->Type() == kPropString && path->GetString() && path->GetString()[0])
                newParent = FindEntityInLists(gameWorld, path->GetString());
            cMatrix4 matrix;
            const CPropValue* frame = tree->Find("HierarchyMatrix");
            if (frame && frame->Type() == kPropFloatArray && frame->GetCount() >= kMatrixFloats)
                std::memcpy(&matrix.m[0][0], frame->GetFloats(), sizeof(float) * kMatrixFloats);
            AddToScene(newParent, gameWorld, matrix);
        }
        return;
    }
    if (source->Kind() == SEntityPropertySource::kKindSaved) {
        const cScriptValue saved = GetSaveTable().Field("_entity");
        if (!saved.Field("active").ToBoolOr(false)) DeactivateTree(false);
        if (saved.Field("deadMeat").ToBoolOr(false)) {
            deadMeat = true;
            killReason = KillReason::kHarm;
        }
        const float savedInvincible = saved.Field("invincible").ToFloatOr(0.0f);
        if (savedInvincible != 0.0f) SetInvincible(savedInvincible);
    }
}

void SEntity::Save(cPropertySink& visitor) const {
    visitor.WriteField("type", cTypedValue::Int(type));
    if (const char* ownName = GetName()) visitor.WriteField("name", cTypedValue::Text(ownName));
    visitor.WriteField("race", cTypedValue::Int(race));
    visitor.WriteField("party", cTypedValue::Int(party));
    visitor.WriteField("parentID", cTypedValue::Entity(parent));
    visitor.WriteField("localFrame", cTypedValue::Pointer(kTypeMatrix4, &localMatrix));
    visitor.BeginTable("_entity");
    visitor.WriteField("active", cTypedValue::Bool(active));
    if (deadMeat) visitor.WriteField("deadMeat", cTypedValue::Bool(true));
    if (!cTypedValue::Float(invincible).Equals(cTypedValue::Float(0.0f)))
        visitor.WriteField("invincible", cTypedValue::Float(invincible));
    visitor.EndTable();
}

cScriptValue SEntity::GetSaveTable() const {
    const SEntityPropertySource* source = propertySource.get();
    cScriptContext* context = GetGameScriptContext();
    if (!source || source->Kind() != SEntityPropertySource::kKindSaved || !context) return cScriptValue();
    return context->Globals().Field("_savedata").Field("_entities").Index(source->SaveIndex());
}
