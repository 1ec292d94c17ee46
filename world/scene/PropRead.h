#pragma once
// How the world-parameter readers take values from a property tree: a float key accepts an
// integer (converted) or a float, any other type is read as its raw 32 bits; a text key takes a
// string's text or an enumerator's name; a table key counts only when it holds a subtree.
#include "core/String.h"
#include "script/proptree/PropTree.h"
#include "render/EnvironmentSettings.h"

namespace PropRead {

inline float Float(const CPropValue* value) {
    if (!value) return 0.0f;
    if (value->Type() == kPropInt) return static_cast<float>(value->GetInt());
    return value->GetFloat();
}
inline float Float(const CPropTree& tree, const char* key) {
    return Float(tree.Find(key));
}
inline int32_t Int(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    return value ? value->GetInt() : 0;
}
inline bool Bool(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    return value && value->GetBool();
}
inline bool Has(const CPropTree& tree, const char* key) {
    return tree.Find(key) != nullptr;
}
inline bool IsType(const CPropTree& tree, const char* key, int32_t type) {
    const CPropValue* value = tree.Find(key);
    return value && value->Type() == type;
}
inline cString Text(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    cString out;
    if (value) value->GetText(out);
    return out;
}
inline const CPropTree* Table(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    return value && value->Type() == kPropTree ? value->GetTree() : nullptr;
}
// {"R", "G", "B"} and the fourth value given.
inline cColour4 Rgb(const CPropTree& table, float fourth) {
    return {Float(table, "R"), Float(table, "G"), Float(table, "B"), fourth};
}
inline cColour4 MaybeLinear(const cColour4& colour) {
    return HdrSwitch() ? ColourToLinear(colour) : colour;
}

} // namespace PropRead
