#include "script/ScriptTextWriter.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "script/LuaText.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTextTarget.h"

#include <cmath>

void cScriptTextWriter::BeginTable(cPropertyKey key) {
    std::string piece;
    WriteIndent(piece, depth);
    if (skipped > 0 || !WriteKey(piece, key)) {
        ++skipped;
        return;
    }
    piece += "{\n";
    WriteText(piece);
    ++depth;
}

void cScriptTextWriter::EndTable() {
    if (skipped > 0) {
        --skipped;
        return;
    }
    if (depth == 0) return;
    --depth;
    std::string piece;
    WriteIndent(piece, depth);
    piece += "}";
    WriteLineEnd(piece, depth == 0);
    WriteText(piece);
}

void cScriptTextWriter::WriteField(cPropertyKey key, cTypedValue value) {
    if (skipped > 0) return;
    std::string piece;
    WriteIndent(piece, depth);
    if (!WriteKey(piece, key) || !WriteValue(piece, value)) return;
    WriteLineEnd(piece, depth == 0);
    WriteText(piece);
}

void cScriptTextWriter::WriteIndent(std::string& piece, int32_t n) {
    piece.append(static_cast<size_t>(n), '\t');
}

void cScriptTextWriter::WriteLineEnd(std::string& piece, bool topLevel) {
    piece += topLevel ? "\n" : ",\n";
}

void cScriptTextWriter::WriteText(const std::string& piece) {
    cScriptTextTarget::Get().Write(piece);
}

bool cScriptTextWriter::WriteKey(std::string& piece, cPropertyKey key) const {
    if (depth == 0) {
        // A top-level key stands bare on the left of an assignment.
        if (key.kind != kKeyName || !IsLuaName(key.name)) return false;
        piece += key.name;
        piece += " = ";
        return true;
    }
    piece += "[";
    if (key.kind == kKeyName) {
        if (!key.name) return false;
        AppendLuaQuoted(piece, key.name);
    } else if (key.kind == kKeyIndex) {
        AppendLuaInt(piece, key.index);
    } else if (key.kind == kKeyFloatIndex) {
        // The key is read back through its truncation, which has no value for these.
        if (!std::isfinite(key.floatIndex)) return false;
        AppendLuaFloat(piece, key.floatIndex);
    } else {
        return false;
    }
    piece += "] = ";
    return true;
}

namespace {

void AppendFloats(std::string& piece, const float* values, int count) {
    piece += "{ ";
    for (int i = 0; i < count; ++i) {
        if (i > 0) piece += ", ";
        AppendLuaFloat(piece, values[i]);
    }
    piece += " }";
}

} // namespace

bool cScriptTextWriter::WriteValue(std::string& piece, cTypedValue value) {
    switch (value.type) {
    case kTypeString:
        AppendLuaQuoted(piece, value.text);
        return true;
    case kTypeInt:
        AppendLuaInt(piece, value.intValue);
        return true;
    case kTypeFloat:
        AppendLuaFloat(piece, value.floatValue);
        return true;
    case kTypeBool:
        piece += value.boolValue ? "true" : "false";
        return true;
    case kTypeEntity:
        AppendLuaInt(piece, ScriptEntityId(value.entity));
        return true;
    case kTypeVector3: {
        if (!value.pointer) return false;
        const auto* v = static_cast<const cVector3*>(value.pointer);
        const float xyz[3] = {v->x, v->y, v->z};
        AppendFloats(piece, xyz, 3);
        return true;
    }
    case kTypeVector2:
        if (!value.pointer) return false;
        AppendFloats(piece, static_cast<const float*>(value.pointer), 2);
        return true;
    case kTypeVector4: {
        if (!value.pointer) return false;
        const auto* v = static_cast<const cVector4*>(value.pointer);
        const float xyzw[4] = {v->x, v->y, v->z, v->w};
        AppendFloats(piece, xyzw, 4);
        return true;
    }
    case kTypeMatrix4: {
        if (!value.pointer) return false;
        const auto* m = static_cast<const cMatrix4*>(value.pointer);
        piece += "{ ";
        for (int row = 0; row < 4; ++row) {
            piece += "{ ";
            for (int column = 0; column < 4; ++column) {
                AppendLuaFloat(piece, m->m[row][column]);
                piece += ", ";
            }
            piece += "}, ";
        }
        piece += "}";
        return true;
    }
    case kTypeIntAsText:
        piece += "\"";
        AppendLuaInt(piece, value.intValue);
        piece += "\"";
        return true;
    default:
        // None, and codes outside the table: a key without a value would not load.
        return false;
    }
}
