#include "environment/effects/FlareElement.h"

#include "script/ScriptValue.h"

#include <cstdio>

namespace {

// {"X", "Y"} of a table key; 0 and 0 when the key holds no table.
void ReadPair(const cScriptValue& sprite, const char* key, float (&out)[2]) {
    const cScriptValue pair = sprite.Field(key);
    if (!pair.IsTable()) {
        out[0] = out[1] = 0.0f;
        return;
    }
    out[0] = pair.Field("X").ToFloatOr(0.0f);
    out[1] = pair.Field("Y").ToFloatOr(0.0f);
}

} // namespace

void cFlareElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    farPlaneClip = table.Field("FarPlaneClip").ToBoolOr(true);
    lifetime = table.Field("Lifetime").ToFloatOr(0.0f);
    sprites.clear();
    const cScriptValue list = table.Field("ElementTable");
    if (!list.IsTable()) return;
    cScriptValue key, value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value)) {
        if (!value.IsTable()) continue;
        sFlareSprite sprite;
        ReadPair(value, "Scale", sprite.scale);
        sprite.rotation = value.Field("Rotation").ToFloatOr(0.0f);
        sprite.color = value.Field("Color").GetColor();
        const cScriptValue second = value.Field("Color2");
        sprite.color2 = second.IsTable() ? second.GetColor() : sprite.color;
        for (int32_t i = 0; i < 2; ++i) {
            char name[24];
            std::snprintf(name, sizeof(name), "TextureName%d", i + 1);
            const cScriptValue texture = value.FieldText(name);
            if (i == 0 && !texture.IsString())
                value.Field("TextureName").ToStringOr(sprite.textures[0], "");
            else
                texture.ToStringOr(sprite.textures[i], "");
        }
        cString state;
        value.Field("State").ToStringOr(state, "");
        if (state.EqualsNoCase("SCREENSPACE")) {
            sprite.state = sFlareSprite::kScreenSpace;
            sprite.distance = value.Field("Distance").ToFloatOr(0.0f);
        } else if (state.EqualsNoCase("FOREGROUNDSPRITE")) {
            sprite.state = sFlareSprite::kForegroundSprite;
        }
        sprite.scaleBlow = value.Field("ScaleBlow").ToBoolOr(false);
        ReadPair(value, "ScaleSpeed", sprite.scaleSpeed);
        ReadPair(value, "ScaleDamp", sprite.scaleDamp);
        ReadPair(value, "ScaleMul", sprite.scaleMul);
        sprite.scalePower = value.Field("ScalePower").ToFloatOr(0.0f);
        sprites.push_back(sprite);
    }
}

cEffectPartBase* cFlareElement::CreateInstance(cEffect* effect) {
    return new cFlarePart(this, effect);
}
