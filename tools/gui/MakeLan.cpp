// mklan <texts.txt> <out.lan>: writes the text table and, beside it, its case table (<out.lan>x).
#include "tools/gui/LanWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mklan <texts.txt> <out.lan>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mklan: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::vector<sLanRecord> records;
    int32_t badLine = 0;
    if (!ParseLanSource(source.str(), records, &badLine)) {
        std::fprintf(stderr, "mklan: %s:%d: expected \"group key text\"\n", argv[1], badLine);
        return 1;
    }
    const std::string out = argv[2];
    if (!Write(out, LanBytes(records)) || !Write(out + "x", LanxBytes(records))) {
        std::fprintf(stderr, "mklan: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
