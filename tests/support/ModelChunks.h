#pragma once
// Writes model-file chunks with the game's own chunk writer into a temporary file and reads them
// back: a root chunk holding the format version and one object chunk, as the model loader meets
// them.
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/ChunkWriter.h"
#include "files/PhysicalDirectoryX86.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <optional>
#include <string>

class cModelChunkFile {
public:
    // Opens the root chunk and writes the version into it.
    explicit cModelChunkFile(uint32_t version) {
        device.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "."));
        file = Adopt(device->OpenFile("model.bin", cFileArchive::kModeWrite));
        writer.emplace(file.Get());
        writer->BeginChunk("Model");
        Int(static_cast<int32_t>(version));
    }

    void Begin(const char* name) { writer->BeginChunk(name); }
    void End() { writer->EndChunk(); }
    void Int(int32_t value) { writer->WriteUInt32(static_cast<uint32_t>(value), counter); }
    void Float(float value) { writer->WriteFloat(value, counter); }
    void Floats(std::initializer_list<float> values) {
        for (float value : values)
            Float(value);
    }
    void String(const std::string& text) {
        Int(static_cast<int32_t>(text.size()));
        writer->Write(text.data(), static_cast<uint32_t>(text.size()), counter);
    }

    // Ends every chunk and gives the file's bytes.
    std::string Bytes() {
        writer.reset();
        file.Reset();
        return folder.Read("model.bin");
    }

private:
    cTempFolder folder;
    cRefPtr<cFileArchive> device;
    cRefPtr<cFile> file;
    std::optional<cChunkWriter> writer;
    int32_t counter = 0;
};

// Opens the bytes' root chunk, reads its version as the model loader does and opens its first
// child: the object chunk for a factory to read.
class cOpenedModelChunk {
public:
    explicit cOpenedModelChunk(const std::string& bytes) : file(MemoryOf(bytes)), reader(file.Get()) {
        root = reader.OpenRoot();
        if (!root) return;
        root->ReadUIntStored();
        child = root->OpenChild();
    }
    cChunkNode* Object() { return child.Get(); }

private:
    cRefPtr<cFile> file;
    cChunkReader reader;
    cRefPtr<cChunkNode> root;
    cRefPtr<cChunkNode> child;
};
