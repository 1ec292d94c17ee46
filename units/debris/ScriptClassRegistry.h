#pragma once
// The registry of one kind of debris class (falling plane parts, falling ship parts, soldier
// figures, wrecks): it turns a class name into one shared record, read from the kind's script
// table (Record::kTableName) on the first request for the name. Names that differ only in case
// share one record. A name that the table lacks, or a table already released, still gets a record
// with the kind's default values: the callers never test for none.
//
// One instance per kind, made on first use. The records live until ClearAll (or the end of the
// process); entities keep plain pointers to them.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "environment/EffectLibrary.h"
#include "units/ClassRegistry.h"

#include <cstdint>
#include <map>
#include <memory>

template <class Record> class MScriptClassRegistry : public cSingleton<MScriptClassRegistry<Record>> {
public:
    // The records hold effect definitions: the effect library is made first so that it outlives
    // the registry at the end of the process.
    MScriptClassRegistry() { GetEffectLibrary(); }
    ~MScriptClassRegistry() override { ClearAll(); }

    static MScriptClassRegistry* Get() { return MScriptClassRegistry::GetOrCreate(); }

    // The record of the name, loaded from the table on the first request; never null.
    Record* Find(const cString& name) {
        const auto found = entries.find(name);
        if (found != entries.end() && found->second) return found->second.get();
        auto record = std::make_unique<Record>();
        record->SetName(name);
        LoadFromClassTable(*record, Record::kTableName, name);
        std::unique_ptr<Record>& slot = entries[name];
        slot = std::move(record);
        return slot.get();
    }

    // The record stored under the name, or null; loads nothing.
    Record* Peek(const cString& name) const {
        const auto found = entries.find(name);
        return found != entries.end() ? found->second.get() : nullptr;
    }

    // Deletes every record in name order and empties the map.
    void ClearAll() {
        for (auto& entry : entries)
            entry.second.reset();
        entries.clear();
    }

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

private:
    std::map<cString, std::unique_ptr<Record>, StringLessNoCase> entries;
};

// Reads {min, max} from elements 1 and 2 of a script list; anything but a number reads 0.
struct sDebrisRange {
    float min = 0.0f;
    float max = 0.0f;
};
sDebrisRange ReadDebrisRange(const class cScriptValue& list);
// A script number as a float, 0 for anything else (strings included).
float ReadDebrisNumber(const class cScriptValue& value);
