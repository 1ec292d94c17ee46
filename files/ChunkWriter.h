#pragma once
// Writes a chunk tree (see cChunkReader). A chunk's body size is known only when the chunk ends,
// so BeginChunk writes a placeholder and EndChunk seeks back to fill it in: the file must be
// seekable. Chunks nest by a stack; EndChunk ends the innermost.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/File.h"

#include <cstdint>
#include <vector>

class cChunkWriter {
public:
    // Writes at file's current position; the writer takes a reference of its own.
    explicit cChunkWriter(cFile* file);
    // Ends the chunks still open, so that every size in the file is filled in.
    ~cChunkWriter();
    cChunkWriter(const cChunkWriter&) = delete;
    cChunkWriter& operator=(const cChunkWriter&) = delete;

    // Writes the name length, the name and a zero body size, and opens the chunk.
    void BeginChunk(const cString& name);
    // Fills in the innermost open chunk's body size and returns to the end; nothing when none is
    // open.
    void EndChunk();

    // Value writes; each lowers counter by the bytes written.
    void WriteUInt32(uint32_t value, int32_t& counter);
    void WriteFloat(float value, int32_t& counter);
    void Write(const void* bytes, uint32_t count, int32_t& counter);

    int32_t OpenChunkCount() const { return static_cast<int32_t>(openChunks.size()); }

private:
    struct sOpenChunk {
        cString name;
        // The file position right after the chunk's body size.
        int64_t bodyStart;
    };

    cRefPtr<cFile> file;
    std::vector<sOpenChunk> openChunks;
};
