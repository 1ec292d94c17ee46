#pragma once
// A shared handle on one open group of a reader. Building it opens the group; copies share it, and
// the group is closed when the last copy goes. A function that loads a nested part of an object
// takes a handle by value, so the part reads relative to its group without knowing its name.
#include "core/properties/PropertyVisitor.h"

#include <memory>

class cPropertyVisitorRef {
public:
    // target must outlive every copy of the handle.
    cPropertyVisitorRef(cPropertyVisitor* target, cPropertyKey key) : group(Open(target, key)) {}
    // Opens a group nested in the group of parent.
    cPropertyVisitorRef(const cPropertyVisitorRef& parent, cPropertyKey key) : group(Open(parent.Target(), key)) {}
    cPropertyVisitorRef(const cPropertyVisitorRef&) = default;
    cPropertyVisitorRef& operator=(const cPropertyVisitorRef&) = default;

    void EnterTable(cPropertyKey key) { Target()->EnterTable(key); }
    void LeaveTable() { Target()->LeaveTable(); }
    void ReadOr(cPropertyKey key, cTypedRef variable, cTypedValue defaultValue) {
        Target()->ReadOr(key, variable, defaultValue);
    }
    void Read(cPropertyKey key, cTypedRef variable) { Target()->Read(key, variable); }
    bool HasField(cPropertyKey key) { return Target()->HasField(key); }
    void ReadList(cTypedValueList& list) { Target()->ReadList(list); }

    cPropertyVisitor* Target() const { return group.get(); }
    // Copies sharing the group, this one included.
    long ShareCount() const { return group.use_count(); }

private:
    static std::shared_ptr<cPropertyVisitor> Open(cPropertyVisitor* target, cPropertyKey key) {
        target->EnterTable(key);
        // The "deleter" closes the group: the target itself is not owned.
        return std::shared_ptr<cPropertyVisitor>(target, [](cPropertyVisitor* t) { t->LeaveTable(); });
    }

    std::shared_ptr<cPropertyVisitor> group;
};
