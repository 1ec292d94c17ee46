#pragma once
// The block structure of particle-definition text: a block opens at the first line that is exactly
// "{" (lines before it are skipped) and closes at a line that is exactly "}"; empty lines inside are
// skipped. Every reader of a block goes through these, so a block that is refused (over a limit, of
// an unknown kind, nested too deep) can be passed over whole, sub-blocks included.
#include <string>

class cParticleDefReader;

// Reads up to and including the next "{" line; false at the end of the text.
bool OpenParticleBlock(cParticleDefReader& reader);
// The next non-empty line of an open block; false at its "}" line or the end of the text.
bool NextParticleBlockLine(cParticleDefReader& reader, std::string& line);
// Skips the next block, sub-blocks included.
void SkipParticleBlock(cParticleDefReader& reader);

// The line from its word n on (words separated by runs of blanks); the empty end when it has fewer.
const char* SkipParticleWords(const char* line, int n);
// The number of words of the line.
int CountParticleWords(const char* line);
