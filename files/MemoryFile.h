#pragma once
// A read-only file over a shared byte buffer. Several memory files can read one buffer at their own
// positions; the buffer lives until its last memory file is gone. This is how the in-memory store
// and the archives hand one loaded file to many readers without copying it.
#include "core/ByteBuffer.h"
#include "files/File.h"

class cMemoryFile : public cFile {
    DECLARE_CLASS_INFO()

public:
    // A new memory file at position 0 over buffer, which gains a reference; null for a null buffer.
    static cMemoryFile* FromBuffer(cByteBuffer* buffer);

    bool IsValid() override { return true; }
    // Moves to base + offset (the offset's low 32 bits, signed), base being the start, the current
    // position or the end. Nothing is clamped: reads from outside the buffer deliver nothing.
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return position; }
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    // Memory files are read-only: writes are dropped and report nothing.
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return buffer->Size(); }

    cByteBuffer* Buffer() const { return buffer.Get(); }

protected:
    explicit cMemoryFile(cByteBuffer* buffer);

private:
    cRefPtr<cByteBuffer> buffer;
    int64_t position = 0;
};

// A memory file at position 0 with the whole content of file: over the same buffer when file is a
// memory file already (file keeps its position), else over a copy read from the start. Null for a
// null file or when the copy cannot be read in full. The caller keeps its reference to file.
cMemoryFile* LoadToMemoryFile(cFile* file);
// A memory file over a copy of size bytes; null for null bytes.
cMemoryFile* MemoryFileFromBytes(const void* bytes, int32_t size);
