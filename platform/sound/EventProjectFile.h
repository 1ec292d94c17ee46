#pragma once
// The event project file (".fev"): our own text layout, written by tools/sound/make-sound-banks.py.
// Words are separated by blanks and line ends; "#" starts a comment to the end of the line.
//
//   fev 1
//   group <name>                    groups nest; each ends with "end"
//     event <name> [3d]             an event; ends with "end"
//       layer <sample bank>         a ".fsb" whose sub-sound 0 the event plays (one or more)
//       parameter <name> <min> <max>
//     end
//   end
//
// "Loop" and "Stop" are parameters with a meaning: stopping an event with a "Stop" parameter ends
// it at once; with a "Loop" parameter it releases the loop and lets the event play out its tail.
// The reader refuses anything else with a reason: unknown words, missing "end", names longer than
// 255 characters, nesting deeper than 16, more than 1024 entries in one list, ranges not in order.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct sEventParameterInfo {
    std::string name;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct sEventInfo {
    std::string name;
    bool is3D = false;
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
