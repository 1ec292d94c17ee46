// mktex <pattern> <width> <height> <out.tga|out.dds> [--dxt1] [--mips]: writes a texture of a
// procedural pattern (white, error, checker, gradient, radarshot, islandradar and the others of the writer). TGA files are 32-bit; DDS files are 32-bit
// ARGB or, with --dxt1, DXT1, with the whole mip chain under --mips.
#include "tools/texture/TextureWriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: mktex <white|black|error|checker|gradient|noise|dust|hair|scratches|splotch|bush|"
                             "bushnormal|sand|grass|rock|groundnoise|waternormal|foam|caustics0-7|sky_a|sky_b|sky_c|puff|raindrop|waterdrop|"
                             "lightning|bolt|frontend|guiatlas|nounit|chart_escort|chart_siege|chart_competitive|chart_duel|chart_island|chart_any|hull_own|hull_enemy|steel_own|steel_enemy|deck|steeldeck|plane_own|"
                             "plane_enemy|roundel_own|roundel_enemy|concrete|roof|corrugated|brick|flightdeck|skycube> <width> <height> <out.tga|out.dds> [--dxt1] [--mips]\n");
        return 2;
    }
    const long width = std::strtol(argv[2], nullptr, 10), height = std::strtol(argv[3], nullptr, 10);
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        std::fprintf(stderr, "mktex: sizes run from 1 to 16384\n");
        return 2;
    }
    bool dxt1 = false, mips = false;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dxt1") == 0)
            dxt1 = true;
        else if (std::strcmp(argv[i], "--mips") == 0)
            mips = true;
        else {
            std::fprintf(stderr, "mktex: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const std::string out = argv[4];
    const bool dds = out.size() > 4 && out.compare(out.size() - 4, 4, ".dds") == 0;
    // The sky as a cube map: six square faces in one DDS.
    if (std::strcmp(argv[1], "skycube") == 0) {
        if (width != height || !dds) {
            std::fprintf(stderr, "mktex: skycube makes square faces into a .dds file\n");
            return 2;
        }
        if (!texturewriter::WriteFile(
                out, texturewriter::DdsCubeBytes(texturewriter::MakeSkyCube(static_cast<uint32_t>(width))))) {
            std::fprintf(stderr, "mktex: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    const texturewriter::sPicture picture =
        texturewriter::MakePattern(argv[1], static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (picture.pixels.empty()) {
        std::fprintf(stderr, "mktex: unknown pattern %s\n", argv[1]);
        return 2;
    }
    if (!texturewriter::WriteFile(out, dds ? texturewriter::DdsBytes(picture, dxt1, mips)
                                           : texturewriter::TgaBytes(picture))) {
        std::fprintf(stderr, "mktex: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
