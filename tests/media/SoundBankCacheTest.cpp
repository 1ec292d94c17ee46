// The bank cache's bookkeeping when names and banks do not pair up one to one: the error sound
// stands in for every missing file, and a name can be missing once and found later. Each bank
// must leave the cache with its last reference, and only its own entry with it; a stale entry is
// touched again when the cache is emptied at shut-down.
#include "media/SoundBank.h"
#include "media/SoundBankCache.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The cache hands out one reference per request.
cSoundBank* Load(cSoundBankCache& cache, const char* name) {
    return cache.GetOrLoad(name, sSoundParameters{}, false, true);
}

TEST(SoundBankCache, AnErrorSoundThatFailedAtStartIsLoadedIntoItsOneEntryAndLeavesWithItsLastUser) {
    cSoundFixture f;
    f.Write("sound/gui/error.fsb", "VSB1 not a bank");
    auto cache = std::make_unique<cSoundBankCache>();
    ASSERT_EQ(cache->ErrorBank(), nullptr);
    ASSERT_EQ(cache->Entries().size(), 1u);

    f.Write("sound/gui/error.fsb", SineBank(880.0, 0.25, 0.2, false));
    cSoundBank* first = Load(*cache, "sound/one.fsb");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasSample());
    cSoundBank* second = Load(*cache, "sound/two.fsb");
    EXPECT_EQ(second, first);
    EXPECT_EQ(cache->Entries().size(), 1u);
    EXPECT_EQ(cache->Entries().back().resource, first);
    EXPECT_EQ(cache->Entries().back().aliases.size(), 3u); // the error sound's name and both requests
    EXPECT_EQ(cache->TotalMemory(), first->GetMemorySize());

    first->Release();
    second->Release();
    EXPECT_TRUE(cache->Entries().empty());
    EXPECT_EQ(cache->TotalMemory(), 0);
    cache.reset();
}

TEST(SoundBankCache, ANameMissingOnceAndLoadedLaterUnderAnotherSpellingKeepsTheErrorEntry) {
    cSoundFixture f;
    f.files->AddExtensionFolder("fsb", "sound/");
    cSoundBankCache& cache = *f.system->GetContainer();
    cSoundBank* error = cache.ErrorBank();
    ASSERT_NE(error, nullptr);
    const int32_t base = cache.TotalMemory();

    cSoundBank* early = Load(cache, "sound/late.fsb");
    EXPECT_EQ(early, error);
    f.Write("sound/late.fsb", SineBank(440.0, 0.5, 0.3, false));
    cSoundBank* late = Load(cache, "late.fsb"); // found now, as sound/late.fsb
    ASSERT_NE(late, nullptr);
    ASSERT_NE(late, error);
    EXPECT_STREQ(late->fileName.CStr(), "sound/late.fsb");
    // The file's own name finds its bank, not the error sound it once stood for.
    cSoundBank* again = Load(cache, "sound/late.fsb");
    EXPECT_EQ(again, late);
    EXPECT_EQ(cache.TotalMemory(), base + late->GetMemorySize());

    again->Release();
    late->Release();
    EXPECT_EQ(cache.Entries().size(), 1u);
    EXPECT_EQ(cache.Entries().front().resource, error);
    EXPECT_EQ(cache.TotalMemory(), base);
    early->Release();
}

} // namespace
