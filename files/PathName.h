#pragma once
// The name rules of the virtual file system. Virtual names are case-insensitive: every name
// operation lower-cases A to Z, turns "\" into "/" and trims blanks before it looks anything up;
// mount prefixes, search folders and joined names are normalised further.
#include "core/String.h"

// Lower-cases A-Z, turns every "\" into "/" and removes spaces at both ends; nothing else. In
// particular ".." segments stay: the devices judge whether a name leaves their root.
void CleanPathName(cString& name);
// True when CleanPathName would leave name as it is.
bool IsCleanPathName(const cString& name);
// Lower-cases A-Z, turns separators into single "/", drops "." segments and resolves each ".."
// against the segment before it. A ".." with nothing left to remove stays in the result ("../"),
// a leading "/" stays and so does a trailing one: "../../a/b/c/../d/./" gives "../../a/b/d/".
cString NormalisePath(const cString& path);
// NormalisePath(a + "/" + b), or of the one that is not empty.
cString JoinPath(const cString& a, const cString& b);
// The filter of archive listings: name lies below folder (the folder's text begins the name) and
// ends with suffix, both without regard to case. Without recurse, the name's last "/" may stand no
// further than the folder's length, so sub-folders are left out (and a name without "/" too).
bool IsListedName(const cString& name, const cString& folder, const cString& suffix, bool recurse);
