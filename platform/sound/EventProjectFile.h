#pragma once
// The event project file (".fev"): our own text layout, written by tools/sound/make-sound-banks.py.
// Words are separated by blanks and line ends; "#" starts a comment to the end of the line.
//
//   fev 1
//   group <name>                    groups nest; each ends with "end"
//     event <name> [3d]             an event; ends with "end"
//       distance <min> <max>        optional: the 3-D roll-off distances of its layers (1, 10000)
//       layer <sample bank>         a ".fsb" whose sub-sound 0 the event plays (one or more)
//       parameter <name> <min> <max>
//         pitch <low> <high>         optional: the parameter drives the event's pitch ...
//         volume <low> <high>        ... or volume, as a factor from low at min to high at max
//     end
//   end
//
// The factors of every driving parameter multiply the pitch and volume the owner sets, so that an
// engine's "rpm" can raise its note and its level without the game knowing how.
// "Loop" and "Stop" are parameters with a meaning: stopping an event with a "Stop" parameter ends
// it at once; with a "Loop" parameter it releases the loop and lets the event play out its tail.
// The reader refuses anything else with a reason: unknown words, missing "end", names longer than
// 255 characters, nesting deeper than 16, more than 1024 entries in one list, ranges not in order,
// "pitch" or "volume" before any parameter, factors that are negative or above 16, and distances
// that are negative or out of order.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// How a parameter scales the event's pitch or volume: low at its minimum, high at its maximum,
// straight between.
struct sEventParameterDrive {
    bool on = false;
    float low = 1.0f;
    float high = 1.0f;
};

struct sEventParameterInfo {
    std::string name;
    float minimum = 0.0f;
    float maximum = 0.0f;
    sEventParameterDrive pitch;
    sEventParameterDrive volume;

    // The drive's factor at the value (clamped to the range; low for an empty range).
    float Factor(const sEventParameterDrive& drive, float value) const;
};

struct sEventInfo {
    std::string name;
    bool is3D = false;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    std::vector<std::string> layers;
    std::vector<sEventParameterInfo> parameters;
};

struct sEventGroupInfo {
    std::string name;
    std::vector<sEventGroupInfo> groups;
    std::vector<sEventInfo> events;

    // The child group of that name (without case), or null.
    const sEventGroupInfo* FindGroup(const std::string& name) const;
    const sEventInfo* FindEvent(const std::string& name) const;
};

// Reads a project; its top-level groups become root's groups.
bool ReadEventProjectFile(const char* data, size_t size, sEventGroupInfo& root, std::string& errorText);

} // namespace platform
