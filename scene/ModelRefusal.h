#pragma once
// Why the model file being read is refused. Model files come from disk and are not trusted: a
// reader that meets a count beyond its chunk, an index outside its table or a layout it cannot
// follow records the reason here and gives up, and the resource manager then refuses the whole
// file (nothing of it is cached). The reason belongs to the reading thread; the first one recorded
// during a load is kept.
#include "core/String.h"

#include <cstdint>

class cChunkNode;

// Records the reason unless one is recorded already; always false, so readers can return it.
bool RefuseModel(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True once a reason is recorded on this thread.
bool IsModelRefused();
// The recorded reason; empty when none is.
const cString& GetModelRefusal();
void ClearModelRefusal();

// Field reads of the model readers: a field the chunk does not hold in full refuses the file
// ("ends before its fields") and reads as 0 or empty.
uint32_t GetU32(cChunkNode& node);
int32_t GetI32(cChunkNode& node);
float GetF32(cChunkNode& node);
cString GetStr(cChunkNode& node);

// A known chunk must have been read to its last byte: trailing bytes or reads past its end refuse
// the file. what names the chunk in the message.
bool CheckChunkEnd(const cChunkNode& node, const char* what);
// The node still holds count records of size bytes each (in 64 bits, so no product overflows).
bool HasRecords(const cChunkNode& node, uint64_t count, uint64_t size);
