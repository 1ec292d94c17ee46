#include "files/InflateFile.h"
#include "files/MemoryFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

DEFINE_CLASS_INFO(cInflateFile, cFile, "cInflateFile")

cInflateFile* cInflateFile::Create(cFile* source, int64_t start, uint32_t packedSize, uint32_t size,
                                   uint32_t inputBufferSize, uint32_t outputBufferSize) {
    if (!source || start < 0 || inputBufferSize == 0 || outputBufferSize == 0) return nullptr;
    cRefPtr<cInflateFile> file;
    file.Attach(new (std::nothrow) cInflateFile(source, start, packedSize, size, inputBufferSize, outputBufferSize));
    if (!file || !file->stream || !file->input || !file->output) return nullptr;
    // Raw deflate: no zlib header, a 32 KB window.
    if (inflateInit2(file->stream.get(), -MAX_WBITS) != Z_OK) return nullptr;
    file->streamReady = true;
    return file.Detach();
}

cInflateFile::cInflateFile(cFile* source, int64_t start, uint32_t packedSize, uint32_t size, uint32_t inputBufferSize,
                           uint32_t outputBufferSize)
    : source(source), start(start), packedSize(packedSize), size(size), stream(new (std::nothrow) z_stream()),
      input(new (std::nothrow) uint8_t[inputBufferSize]), inputCapacity(inputBufferSize),
      output(new (std::nothrow) uint8_t[outputBufferSize]), outputCapacity(outputBufferSize), packedLeft(packedSize),
      toProduce(size), sourcePosition(start) {}

cInflateFile::~cInflateFile() {
    if (streamReady) inflateEnd(stream.get());
}

uint32_t cInflateFile::Produce(uint8_t* out, uint32_t space) {
    space = std::min(space, toProduce);
    if (space == 0 || broken) return 0;
    z_stream& z = *stream;
    z.next_out = out;
    z.avail_out = space;
    while (z.avail_out > 0) {
        if (z.avail_in == 0 && packedLeft > 0) {
            uint32_t got = 0;
            if (source->Tell() == sourcePosition || source->Seek(sourcePosition, kSeekStart))
                got = source->Read(input.get(), std::min(inputCapacity, packedLeft), nullptr);
            // A source that delivers nothing has ended before the stream: there is nothing more.
            packedLeft = got == 0 ? 0 : packedLeft - got;
            sourcePosition += got;
            z.next_in = input.get();
            z.avail_in = got;
        }
        const bool inputAtEnd = packedLeft == 0;
        const uint32_t outBefore = z.avail_out;
        const uint32_t inBefore = z.avail_in;
        const int result = inflate(&z, inputAtEnd && z.avail_out >= toProduce ? Z_FINISH : Z_SYNC_FLUSH);
        const uint32_t made = outBefore - z.avail_out;
        toProduce -= made;
        if (result == Z_STREAM_END) break;
        const bool progress = made > 0 || z.avail_in != inBefore;
        if ((result != Z_OK && result != Z_BUF_ERROR) || (!progress && (inputAtEnd || z.avail_in > 0))) {
            broken = true;
            break;
        }
    }
    const uint32_t made = space - z.avail_out;
    // A stream that ends before its declared size is broken all the same.
    if (made < space) broken = true;
    return made;
}

bool cInflateFile::Fill() {
    outputCursor = 0;
    outputEnd = Produce(output.get(), outputCapacity);
    return outputEnd > 0;
}

uint32_t cInflateFile::Read(void* buffer, uint32_t count, uint32_t* outCount) {
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (outputCursor == outputEnd) {
            const uint32_t wanted = count - done;
            if (wanted >= outputCapacity) {
                // Large reads skip the output buffer (which then holds nothing to seek back into).
                outputCursor = outputEnd = 0;
                const uint32_t made = Produce(out + done, wanted);
                done += made;
                position += made;
                if (made < wanted) break;
                continue;
            }
            if (!Fill()) break;
        }
        const uint32_t n = std::min(count - done, outputEnd - outputCursor);
        std::memcpy(out + done, output.get() + outputCursor, n);
        outputCursor += n;
        done += n;
        position += n;
    }
    if (outCount) *outCount = done;
    return done;
}

uint32_t cInflateFile::Write(const void*, uint32_t, uint32_t* outCount) {
    if (outCount) *outCount = 0;
    return 0;
}

bool cInflateFile::Restart() {
    if (inflateReset(stream.get()) != Z_OK) return false;
    stream->avail_in = 0;
    stream->next_in = nullptr;
    sourcePosition = start;
    packedLeft = packedSize;
    toProduce = size;
    position = 0;
    outputCursor = outputEnd = 0;
    broken = false;
    return true;
}

bool cInflateFile::Seek(int64_t offset, int32_t origin) {
    const int64_t base = origin == kSeekStart ? 0 : origin == kSeekCurrent ? position : static_cast<int64_t>(size);
    const int64_t target = base + offset;
    if (target < 0) return false;
    // The output buffer holds the bytes from bufferStart up to position + what is left in it.
    const int64_t bufferStart = position - outputCursor;
    if (target >= bufferStart && target <= position + (outputEnd - outputCursor)) {
        outputCursor = static_cast<uint32_t>(target - bufferStart);
        position = target;
        return true;
    }
    if (target < bufferStart && !Restart()) return false;
    while (position < target) {
        if (outputCursor == outputEnd && !Fill()) break;
        const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(target - position, outputEnd - outputCursor));
        outputCursor += n;
        position += n;
    }
    return position == target;
}

namespace {

// Inflated content up to this size is read straight into a buffer of the declared size: the
// allocation is small whatever the stream holds.
constexpr uint32_t kDirectInflateSize = 1u << 20;

// The whole content of inflater, whose declared size may be a lie: read in pieces that each hold
// only what has arrived, then joined into one buffer once every declared byte is there.
cMemoryFile* InflateInPieces(cInflateFile& inflater, uint32_t size) {
    std::vector<std::unique_ptr<uint8_t[]>> pieces;
    uint32_t done = 0;
    while (done < size) {
        const uint32_t wanted = std::min(size - done, kDirectInflateSize);
        std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[wanted]);
        if (!piece || inflater.Read(piece.get(), wanted, nullptr) != wanted) return nullptr;
        pieces.push_back(std::move(piece));
        done += wanted;
    }
    cRefPtr<cByteBuffer> buffer;
    buffer.Attach(cByteBuffer::Create(static_cast<int32_t>(size)));
    if (!buffer) return nullptr;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const size_t at = i * kDirectInflateSize;
        std::memcpy(buffer->Data() + at, pieces[i].get(), std::min<size_t>(kDirectInflateSize, size - at));
        pieces[i].reset();
    }
    return cMemoryFile::FromBuffer(buffer.Get());
}

} // namespace

cMemoryFile* LoadEntryToMemory(cFile* file, int64_t offset, uint32_t packedSize, uint32_t size, bool packed) {
    if (size > static_cast<uint32_t>(INT32_MAX)) return nullptr;
    if (!packed) return cFile::ReadRangeToMemory(file, offset, static_cast<int32_t>(size));
    if (size > cInflateFile::kMaxInflatedSize || !cInflateFile::IsPlausibleSize(packedSize, size)) return nullptr;
    cRefPtr<cInflateFile> inflater;
    inflater.Attach(cInflateFile::Create(file, offset, packedSize, size));
    if (!inflater) return nullptr;
    if (size > kDirectInflateSize) return InflateInPieces(*inflater, size);
    return LoadToMemoryFile(inflater.Get());
}
