#pragma once
// A shared handle on one open group of a writer, the twin of cPropertyVisitorRef: building it opens
// the group, the last copy to go closes it.
#include "core/properties/PropertySink.h"

#include <memory>

class cPropertySinkRef {
public:
    // target must outlive every copy of the handle.
    cPropertySinkRef(cPropertySink* target, cPropertyKey key) : group(Open(target, key)) {}
    // Opens a group nested in the group of parent.
    cPropertySinkRef(const cPropertySinkRef& parent, cPropertyKey key) : group(Open(parent.Target(), key)) {}
    cPropertySinkRef(const cPropertySinkRef&) = default;
    cPropertySinkRef& operator=(const cPropertySinkRef&) = default;

    void BeginTable(cPropertyKey key) { Target()->BeginTable(key); }
    void EndTable() { Target()->EndTable(); }
    void WriteField(cPropertyKey key, cTypedValue value) { Target()->WriteField(key, value); }

    cPropertySink* Target() const { return group.get(); }
    long ShareCount() const { return group.use_count(); }

private:
    static std::shared_ptr<cPropertySink> Open(cPropertySink* target, cPropertyKey key) {
        target->BeginTable(key);
        return std::shared_ptr<cPropertySink>(target, [](cPropertySink* t) { t->EndTable(); });
    }

    std::shared_ptr<cPropertySink> group;
};
