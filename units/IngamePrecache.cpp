#include "units/IngamePrecache.h"

#include "files/FileBlock.h"

void RunIngamePrecache() {
    cRefPtr<cFileBlock> block = cFileBlock::Open("IngamePrecache");
}
