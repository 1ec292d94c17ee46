#include "files/ChunkWriter.h"

cChunkWriter::cChunkWriter(cFile* file) : file(file) {}

cChunkWriter::~cChunkWriter() {
    while (!openChunks.empty())
        EndChunk();
}

void cChunkWriter::BeginChunk(const cString& name) {
    file->WriteInt32(name.Length());
    file->WriteText(name);
    file->WriteUInt32(0);
    openChunks.push_back({name, file->Tell()});
}

void cChunkWriter::EndChunk() {
    if (openChunks.empty()) return;
    const int64_t bodyStart = openChunks.back().bodyStart;
    openChunks.pop_back();
    const int64_t end = file->Tell();
    file->Seek(bodyStart - 4, cFile::kSeekStart);
    file->WriteUInt32(static_cast<uint32_t>(end - bodyStart));
    file->Seek(end, cFile::kSeekStart);
}

void cChunkWriter::WriteUInt32(uint32_t value, int32_t& counter) {
    uint32_t put = 0;
    file->WriteUInt32(value, &put);
    counter -= static_cast<int32_t>(put);
}

void cChunkWriter::WriteFloat(float value, int32_t& counter) {
    uint32_t put = 0;
    file->WriteFloat(value, &put);
    counter -= static_cast<int32_t>(put);
}

void cChunkWriter::Write(const void* bytes, uint32_t count, int32_t& counter) {
    uint32_t put = 0;
    file->Write(bytes, count, &put);
    counter -= static_cast<int32_t>(put);
}
