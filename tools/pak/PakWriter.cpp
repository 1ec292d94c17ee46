#include "tools/pak/PakWriter.h"

#include <zlib.h>

#include <fstream>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kTagSize = 4;
// A name field is a byte length covering the name and its zero byte.
constexpr size_t kLongestName = 254;

void PutU16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutName(std::string& out, const std::string& name) {
    out.push_back(static_cast<char>(name.size() + 1));
    out += name;
    out.push_back('\0');
}

bool FitsNameField(const std::string& name) {
    return !name.empty() && name.size() <= kLongestName && name.find('\0') == std::string::npos;
}

} // namespace

uint32_t cPakWriter::AddData(const std::string& bytes) {
    const uint32_t position = static_cast<uint32_t>(kTagSize + data.size());
    data += bytes;
    return position;
}

bool cPakWriter::AddEntry(const std::string& name, uint32_t packedSize, uint32_t size, bool packed,
                          const std::vector<uint32_t>& positions) {
    if (!FitsNameField(name) || positions.size() > 0xFFFF) return false;
    entries.push_back({name, packedSize, size, packed, positions});
    return true;
}

bool cPakWriter::AddFile(const std::string& name, const std::string& content, bool packed, int copies) {
    const std::string stored = packed ? Deflate(content) : content;
    std::vector<uint32_t> positions;
    for (int i = 0; i < copies; ++i)
        positions.push_back(AddData(stored));
    return AddEntry(name, static_cast<uint32_t>(stored.size()), static_cast<uint32_t>(content.size()), packed,
                    positions);
}

bool cPakWriter::AddAlias(const std::string& group, const std::string& alias) {
    if (!FitsNameField(group) || !FitsNameField(alias)) return false;
    for (cGroup& existing : groups) {
        if (existing.name == group) {
            existing.aliases.push_back(alias);
            return true;
        }
    }
    groups.push_back({group, {alias}});
    return true;
}

size_t cPakWriter::EntryRecordSize(const cEntry& entry) {
    return 2 + 4 + 4 + 1 + 1 + entry.name.size() + 1 + 2 + 4 * entry.positions.size();
}

size_t cPakWriter::EntryOffset(size_t i) const {
    size_t offset = kHeaderSize + kTagSize;
    for (size_t k = 0; k < i && k < entries.size(); ++k)
        offset += EntryRecordSize(entries[k]);
    return offset;
}

std::string cPakWriter::Build() const {
    std::string toc = std::string("TOC\0", kTagSize);
    for (const cEntry& entry : entries) {
        PutU16(toc, 0);
        PutU32(toc, entry.packedSize);
        PutU32(toc, entry.size);
        toc.push_back(entry.packed ? 1 : 0);
        PutName(toc, entry.name);
        PutU16(toc, static_cast<uint32_t>(entry.positions.size()));
        for (uint32_t position : entry.positions)
            PutU32(toc, position);
    }
    std::string aliases = "STOC";
    for (const cGroup& group : groups) {
        PutName(aliases, group.name);
        PutU16(aliases, static_cast<uint32_t>(group.aliases.size()));
        for (const std::string& alias : group.aliases)
            PutName(aliases, alias);
    }
    std::string out = "MPAK";
    // The reader uses only the sum of the two table sizes.
    PutU32(out, static_cast<uint32_t>(toc.size()));
    PutU32(out, static_cast<uint32_t>(aliases.size()));
    PutU16(out, static_cast<uint32_t>(entries.size()));
    PutU16(out, static_cast<uint32_t>(groups.size()));
    out += toc;
    out += aliases;
    out += "RAWD";
    out += data;
    return out;
}

bool cPakWriter::WriteTo(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = Build();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string cPakWriter::Deflate(const std::string& content, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}
