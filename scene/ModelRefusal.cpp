#include "scene/ModelRefusal.h"

#include "files/ChunkNode.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

thread_local cString g_refusal;
thread_local bool g_refused = false;

} // namespace

bool RefuseModel(const char* format, ...) {
    if (g_refused) return false;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    g_refusal = cString(text);
    g_refused = true;
    return false;
}

bool IsModelRefused() {
    return g_refused;
}

const cString& GetModelRefusal() {
    return g_refusal;
}

void ClearModelRefusal() {
    g_refusal = cString();
    g_refused = false;
}

namespace {

bool Need(cChunkNode& node, int64_t bytes) {
    if (node.HasRemaining(bytes)) return true;
    RefuseModel("\"%s\" ends before its fields", node.Name().CStr());
    return false;
}

} // namespace

uint32_t GetU32(cChunkNode& node) {
    return Need(node, 4) ? node.ReadUInt() : 0;
}

int32_t GetI32(cChunkNode& node) {
    return Need(node, 4) ? node.ReadInt() : 0;
}

float GetF32(cChunkNode& node) {
    return Need(node, 4) ? node.ReadFloat() : 0.0f;
}

cString GetStr(cChunkNode& node) {
    const uint32_t length = GetU32(node);
    if (length == 0 || !Need(node, length)) return cString();
    std::string text(length, '\0');
    node.ReadBytes(text.data(), length);
    return cString(text.c_str());
}

bool CheckChunkEnd(const cChunkNode& node, const char* what) {
    if (IsModelRefused()) return false;
    if (node.Remaining() < 0) return RefuseModel("\"%s\" ends before its fields", what);
    if (node.Remaining() > 0) return RefuseModel("\"%s\" has %lld trailing bytes", what, (long long)node.Remaining());
    return true;
}

bool HasRecords(const cChunkNode& node, uint64_t count, uint64_t size) {
    if (node.Remaining() < 0) return false;
    // count and size are below 2^32 each, so the product fits in 64 bits.
    return count * size <= static_cast<uint64_t>(node.Remaining());
}
