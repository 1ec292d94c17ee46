#include "units/IngamePrecache.h"

#include "core/RefCounted.h"
#include "files/FileBlock.h"

void RunIngamePrecache() {
    cRefPtr<cFileBlock> block;
    block.Attach(new cFileBlock("IngamePrecache", true));
}
