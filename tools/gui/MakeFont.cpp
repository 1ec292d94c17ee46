// mkfont <out.tga> <out.fnt> [scale]: draws the pixel font into a glyph texture and writes its
// glyph data file (scale: texels per font pixel, 1 to 3, default 2).
#include "tools/gui/FontWriter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mkfont <out.tga> <out.fnt> [scale]\n");
        return 2;
    }
    const int scale = argc == 4 ? std::atoi(argv[3]) : 2;
    if (scale < 1 || scale > 3) {
        std::fprintf(stderr, "mkfont: scale must be 1 to 3\n");
        return 2;
    }
    const sFontPicture font = MakePixelFont(scale);
    if (!texturewriter::WriteFile(argv[1], texturewriter::TgaBytes(font.texture)) ||
        !texturewriter::WriteFile(argv[2], font.glyphData)) {
        std::fprintf(stderr, "mkfont: cannot write the font\n");
        return 1;
    }
    return 0;
}
