#include "script/ScriptTableReader.h"

#include "core/String.h"

namespace {

// Vectors and matrices are read element by element: only a table (of tables, for a matrix) holds them.
bool HasShapeOf(const cScriptValue& value, int32_t type) {
    switch (type) {
    case kTypeVector2:
    case kTypeVector3:
    case kTypeVector4:
        return value.IsTable();
    case kTypeMatrix4:
        if (!value.IsTable()) return false;
        for (int32_t row = 1; row <= 4; ++row)
            if (!value.Index(row).IsTable()) return false;
        return true;
    default:
        return true;
    }
}

bool IsAbsent(const cScriptValue& value) {
    return value.IsInvalid() || value.IsNil();
}

} // namespace

cScriptTableReader::cScriptTableReader(const cScriptValue& root) {
    stack.PushBack(root);
}

cScriptTableReader::~cScriptTableReader() {
    stack.Destroy();
}

cScriptValue cScriptTableReader::Child(cPropertyKey key) const {
    if (stack.Empty() || !stack.Back().IsTable()) return {};
    return stack.Back().GetChild(key);
}

void cScriptTableReader::EnterTable(cPropertyKey key) {
    cScriptValue child = Child(key);
    if (!child.IsTable()) child.Release();
    stack.PushBack(child);
}

void cScriptTableReader::LeaveTable() {
    stack.PopBack();
}

void cScriptTableReader::ReadOr(cPropertyKey key, cTypedRef variable, cTypedValue defaultValue) {
    const cScriptValue child = Child(key);
    if (IsAbsent(child) || !HasShapeOf(child, variable.type))
        variable.Assign(defaultValue);
    else
        child.ReadInto(variable);
}

void cScriptTableReader::Read(cPropertyKey key, cTypedRef variable) {
    const cScriptValue child = Child(key);
    if (child.IsValid()) {
        if (HasShapeOf(child, variable.type)) child.ReadInto(variable);
        return;
    }
    // No table to read from: the value is absent, as a nil would be.
    switch (variable.type) {
    case kTypeString:
        static_cast<cString*>(variable.pointer)->Release();
        break;
    case kTypeInt:
    case kTypeIntAsText:
        *static_cast<int32_t*>(variable.pointer) = 0;
        break;
    case kTypeFloat:
        *static_cast<float*>(variable.pointer) = 0.0f;
        break;
    case kTypeBool:
        *static_cast<bool*>(variable.pointer) = false;
        break;
    default:
        break;
    }
}

bool cScriptTableReader::HasField(cPropertyKey key) {
    return !IsAbsent(Child(key));
}

void cScriptTableReader::ReadList(cTypedValueList& list) {
    list.count = 0;
    if (stack.Empty() || !stack.Back().IsTable()) return;
    cScriptValue key;
    cScriptValue value;
    for (bool more = stack.Back().First(key, value); more; more = stack.Back().Next(key, value)) {
        cTypedValue entry;
        if (key.IsString())
            entry = cTypedValue::Text(key.ToString());
        else if (key.IsInteger())
            entry = cTypedValue::Int(key.ToInt());
        else if (key.IsNumber())
            entry = cTypedValue::Float(key.ToFloat());
        else
            continue;
        if (!list.Append(entry)) break;
    }
}
