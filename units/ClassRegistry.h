#pragma once
// The registry of one kind of ambient object class: it turns an entry of the kind's class table
// into a class object once, on the first request, and hands the same object to every later
// request until its clear step deletes them all. A kind is keyed either by name (the entry
// table[name]; names that differ only in case are one key) or by the address of a class
// descriptor of another subsystem (the entry table[descriptor's index]).
//
// A request whose table or entry is missing, or is not a table (a misspelt name, a table already
// released after the mission load), answers a class with default values and keeps it like any
// other: the callers use the class without testing it.
#include "core/Singleton.h"
#include "core/String.h"
#include "units/SceneObjectClass.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Loads object from tableName[name] or tableName[index] of the game's script globals. Nothing is
// read without a game script state or when the table or the entry is not a table.
void LoadFromClassTable(MSceneObjectClass& object, const char* tableName, const cString& name);
void LoadFromClassTable(MSceneObjectClass& object, const char* tableName, int32_t index);

template <class Key, class Class, class Less = std::less<Key>>
class MClassRegistry : public cSingleton<MClassRegistry<Key, Class, Less>> {
public:
    MClassRegistry() = default;
    // Frees the map together with the classes still stored.
    ~MClassRegistry() override = default;

    // A name-keyed kind's class of tableName[name]; never null.
    Class* GetByName(const cString& name, const char* tableName) {
        if (Class* existing = Find(name)) return existing;
        auto built = std::make_unique<Class>();
        built->SetName(name);
        LoadFromClassTable(*built, tableName, name);
        std::unique_ptr<Class>& slot = entries[name];
        slot = std::move(built);
        return slot.get();
    }

    // A descriptor-keyed kind's class for descriptor, named after it and read from
    // tableName[tableIndex]; never null. The class is stored before its entry is read.
    Class* GetByDescriptor(Key descriptor, const char* tableName, int32_t tableIndex, const cString& className) {
        std::unique_ptr<Class>& slot = entries[descriptor];
        if (slot) return slot.get();
        slot = std::make_unique<Class>(descriptor);
        Class* built = slot.get();
        built->SetName(className);
        LoadFromClassTable(*built, tableName, tableIndex);
        return built;
    }

    // The class stored under key, or null.
    Class* Find(const Key& key) const {
        const auto found = entries.find(key);
        return found != entries.end() ? found->second.get() : nullptr;
    }

    // Deletes every class in key order and empties the map: the next request builds afresh.
    void Clear() {
        for (auto& entry : entries)
            entry.second.reset();
        entries.clear();
    }

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

private:
    std::map<Key, std::unique_ptr<Class>, Less> entries;
};
