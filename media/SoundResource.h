#pragma once
// A sound definition: the parameters of one sound and a counted reference to the bank that holds
// its data. A name ending in a sample bank (".fsb") takes its parameters from the ".def" file
// beside it; a name with a colon ("project.fev:project/group/event") names an event of an event
// project, which always plays in 3-D. Definitions are found by name through cSoundContainer.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundParameters.h"

class cSoundBank;
namespace platform {
struct sEventInfo;
}

class cSoundResource : public cRefCounted {
public:
    explicit cSoundResource(const cString& name);
    ~cSoundResource() override;

    // Applies a new parameter block to the loaded sample and writes it to the ".def" file.
    void WriteDef(const sSoundParameters& params);

    // The bank's sample is there to play.
    bool HasSample() const;

    sSoundParameters params;
    cString defPath;
    cString name;
    cString eventPath;
    // The event the event path names in the bank's project; null when it names none.
    const platform::sEventInfo* eventInfo = nullptr;
    cSoundBank* bank = nullptr;

private:
    void LoadEventGroup();
};
