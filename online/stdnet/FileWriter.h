#pragma once
// A file written through IWriter; closed when the writer goes.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Writer.h"

#include <cstdint>

namespace xqstdnet {

class ZFileWriter : public ZMemoryPooledObject, public IWriter {
public:
    // With append an existing file is kept and written at its end; without it the file starts empty.
    ZFileWriter(const char* path, bool append);
    ~ZFileWriter() override;
    ZFileWriter(const ZFileWriter&) = delete;
    ZFileWriter& operator=(const ZFileWriter&) = delete;

    void WriteByte(uint8_t byte) override { Write(&byte, 1); }
    // A short write changes neither position nor size.
    void Write(const void* data, uint32_t length) override;
    bool Seek(uint32_t position) override;
    uint32_t GetSize() const override { return size; }
    void Flush() override;
    bool HasFailed() const override { return failed; }
    uint32_t GetPosition() const { return position; }

private:
    int file = -1;
    uint32_t position = 0;
    uint32_t size = 0;
    bool failed = false;
};

} // namespace xqstdnet
