#pragma once
// The channel sets of a stream file, read from the ".def" text beside it: the sets lie side by
// side in the file's channels ("Channels  day stereo  night stereo  end"), with the stream's
// volume ("Volume 0.8") and whether it loops ("Loop"). Words that are no key are skipped; sets
// past the 64th channel are dropped.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class cStreamChannelSetup : public cRefCounted {
public:
    enum eKind { kUndefined = 0, kMono = 1, kStereo = 2, kSurround51 = 3 };
    struct sSet {
        cString name;
        int32_t channelCount = 0;
        int32_t firstChannel = 0;
        int32_t kind = kUndefined;
    };
    static constexpr int32_t kMaxChannels = 64;

    void Read(const cString& path);
    // The first set of that name (without case), 0 when none.
    int32_t IndexOf(const cString& name) const;
    static const char* KindName(int32_t kind);

    std::vector<sSet> sets;
    float volume = 1.0f;
    int32_t totalChannels = 0;
    bool loop = false;
};
