#pragma once
// The ambient traffic items of a scene's "traffic" section, in file order: each is a traffic
// stream tied to a path entity of the scene, with its settings from an optional property block.
// The scene loader clears the list when it begins the scene's body and fills it when it meets the
// section.
#include "core/Singleton.h"
#include "units/traffic/TrafficParams.h"

#include <memory>
#include <vector>

class cLexerBase;
class PathBase;

class TrafficItemList : public cSingleton<TrafficItemList> {
public:
    void Clear() {
        items.clear();
        names.clear();
    }
    // Reads the section after its "traffic" keyword: "{" then "item" blocks at any depth, other
    // blocks passed over, up to the matching "}". False (with a "file(line): ..." log line) when the
    // text ends inside the section or an item is cut; the items read before stay.
    bool Read(cLexerBase& lexer);
    // One "item" name "{" "path" "=" name ["properties" {...}] "}".
    bool ReadItem(cLexerBase& lexer);
    // Takes the item out (when it is there) and deletes it.
    void Remove(const TrafficParams* item);

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    const TrafficParams& Item(int32_t i) const { return *items[static_cast<size_t>(i)]; }
    // The name the item was given in the section.
    const cString& ItemName(int32_t i) const { return names[static_cast<size_t>(i)]; }

private:
    bool Fail(cLexerBase& lexer, const char* what);
    std::vector<std::unique_ptr<TrafficParams>> items;
    std::vector<cString> names;
};

TrafficItemList* GetTrafficItemList();
// The path of the scene entity of that name; null for a null or empty name or an entity without path.
PathBase* GetPathByEntityName(const char* name);
