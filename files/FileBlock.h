#pragma once
// A named file block for the life of the object: every file loaded meanwhile belongs to it. The
// constructor begins the block in the file system and the destructor ends it; blocks nest
// strictly. With the cached-load recorder listening, the block's own archive ("<name>.mpak") is
// mounted while the block is open.
#include "core/RefCounted.h"
#include "core/String.h"

class cFileBlock : public cRefCounted {
public:
    // name is sanitised first. A block begun with traceFlag clear silences the block trace lines
    // of every block nested in it.
    cFileBlock(const cString& name, bool traceFlag);
    ~cFileBlock() override;

    // Begins a block held by the returned pointer: it ends when the pointer lets it go.
    static cRefPtr<cFileBlock> Open(const cString& name);

    // Makes a block name usable as a file name: blanks and the marks < > = ? : ; " * + , . / \ |
    // become "_". A name longer than 32 characters made of 3 to 11 parts between "_" is shortened
    // to the first letter of each part (parts that read as a non-zero number stay whole), so
    // "2_long_scene_name_with_many_parts_here" becomes "2_l_s_n_w_m_p_h"; any other long name is
    // cut to 64 characters.
    static void SanitiseName(cString& name);

    const cString& Name() const { return name; }

private:
    cString name;
    // False when no file system existed to begin the block in.
    bool begun = false;
};
