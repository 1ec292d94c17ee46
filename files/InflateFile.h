#pragma once
// A file that reads one raw deflate stream out of another file: the packed entries of every
// archive kind are read through it. The stream's packed bytes are read in blocks into the input
// buffer and inflated into the output buffer, from which reads are served; a read that wants at
// least a whole output buffer is inflated straight into the caller's memory. Seeking forward
// inflates and skips; seeking behind what the output buffer still holds starts the stream again.
//
// The stream is untrusted: it never yields more than the declared size, and a corrupt or truncated
// stream ends the file early (IsBroken) instead of making the reader fill again forever.
#include "core/RefCounted.h"
#include "files/File.h"

#include <cstdint>
#include <memory>

class cMemoryFile;
struct z_stream_s;

class cInflateFile : public cFile {
    DECLARE_CLASS_INFO()

public:
    static constexpr uint32_t kInputBufferSize = 16384;
    static constexpr uint32_t kOutputBufferSize = 65536;
    // The most that one byte of a deflate stream can inflate to: a declared size above
    // packedSize times this is a lie that must not be allocated.
    static constexpr uint64_t kMaxInflateRatio = 1032;
    // The most that one packed entry of an archive may declare, with ample room above the game's
    // largest assets. A declared size passes the ratio test up to a thousand times the packed
    // bytes; this cap keeps a small hostile file from claiming hundreds of megabytes.
    static constexpr uint32_t kMaxInflatedSize = 64u << 20;

    // The file of the size bytes that the packedSize bytes at start of source inflate to; source
    // gains a reference. Null when the inflater cannot start or memory runs out.
    static cInflateFile* Create(cFile* source, int64_t start, uint32_t packedSize, uint32_t size,
                                uint32_t inputBufferSize = kInputBufferSize,
                                uint32_t outputBufferSize = kOutputBufferSize);
    // True when a deflate stream of packedSize bytes can inflate to size bytes.
    static bool IsPlausibleSize(uint64_t packedSize, uint64_t size) { return size <= packedSize * kMaxInflateRatio; }

    bool IsValid() override { return true; }
    // Targets beyond the size stop at the end of what the stream yields; false when the position
    // reached is not the target.
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return position; }
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return size; }

    // The stream was corrupt or ended before the declared size.
    bool IsBroken() const { return broken; }

protected:
    ~cInflateFile() override;

private:
    cInflateFile(cFile* source, int64_t start, uint32_t packedSize, uint32_t size, uint32_t inputBufferSize,
                 uint32_t outputBufferSize);
    // Inflates up to space bytes (no more than remain to be produced) into out; the count made.
    uint32_t Produce(uint8_t* out, uint32_t space);
    // Refills the output buffer; false when nothing more comes.
    bool Fill();
    // Back to the start of the stream.
    bool Restart();

    cRefPtr<cFile> source;
    int64_t start;
    uint32_t packedSize;
    uint32_t size;
    std::unique_ptr<z_stream_s> stream;
    bool streamReady = false;
    bool broken = false;
    std::unique_ptr<uint8_t[]> input;
    uint32_t inputCapacity;
    std::unique_ptr<uint8_t[]> output;
    uint32_t outputCapacity;
    // The output buffer holds [0, outputEnd); reads are served from outputCursor on.
    uint32_t outputCursor = 0;
    uint32_t outputEnd = 0;
    // Bytes delivered so far, packed bytes still to read and bytes still to produce.
    int64_t position = 0;
    uint32_t packedLeft;
    uint32_t toProduce;
    // Where the next packed bytes lie in source: the source may be moved by others meanwhile.
    int64_t sourcePosition;
};

// A memory file of an archive entry's content: the size bytes at offset of file, or, when packed,
// the size bytes that the packedSize bytes there inflate to. Null when they cannot be read or
// inflated in full (no entry is handed out with a tail that was never written) and for a packed
// size above kMaxInflatedSize. Memory for packed content grows with what the stream delivers:
// a declared size that the stream does not reach never gets its allocation.
cMemoryFile* LoadEntryToMemory(cFile* file, int64_t offset, uint32_t packedSize, uint32_t size, bool packed);
