#pragma once
// Hands the shader translations of one test's fork to the forks after it.
//
// Every test that starts the game translated its shaders from HLSL anew: a fork starts from the
// runner's process, whose translation cache (platform/graphics/HlslTranslator.h) is empty, and a
// demo mission's shaders took two to nine seconds of each such test in the sanitizer build. So a
// test's child keeps the translations it made and, as it ends, writes each into the folder the
// shard's children share; before its next fork the runner adds those it has not seen to its own
// cache, and every later child inherits them. The runner never translates itself: the translator's
// own tables would then live in it, and every child's leak check would walk them. A translation
// depends on its input alone, so a test sees the same results either way, only sooner; the one
// difference is the cache's count of hits, which the tests that count them clear first.
//
// The files: platform/graphics/HlslTranslationFile.h.
#include <set>
#include <string>
#include <utility>

namespace test_support {

class cTranslationHandover {
public:
    // In a test's child, as it starts.
    static void StartRecording();
    // In a test's child, as it ends: writes what it translated into `folder` (nothing if empty).
    static void WriteRecorded(const std::string& folder);

    explicit cTranslationHandover(std::string folder) : m_folder(std::move(folder)) {}
    // In the runner, before a fork: adds the translations written since the last call to the cache.
    // A file that is not of the form above is passed over.
    void TakeOver();

private:
    std::string m_folder;
    std::set<std::string> m_seen;
};

} // namespace test_support
