#include "script/proptree/PropTree.h"

#include "core/text/TextHelpers.h"
#include "script/proptree/Enum.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<CPropTree> CPropTree::Clone() const {
    auto copy = std::make_unique<CPropTree>();
    children.ForEach([&](const Children::Entry& entry) {
        // Inserted directly: a copy keeps even an order number of 0.
        std::unique_ptr<CPropValue> value = entry.value->Clone();
        value->owner = copy.get();
        copy->children.Insert(cNameKey(entry.name.CStr(), entry.name.Length()), std::move(value));
    });
    return copy;
}

CPropValue* CPropTree::Find(const char* path) const {
    if (!path) return nullptr;
    const CPropTree* tree = this;
    for (;;) {
        const char* dot = std::strchr(path, '.');
        if (!dot) {
            const Children::Entry* entry = tree->children.Find(path);
            return entry ? entry->value.get() : nullptr;
        }
        const Children::Entry* entry = tree->children.Find(cNameKey(path, static_cast<int32_t>(dot - path)));
        if (!entry || entry->value->Type() != kPropTree) return nullptr;
        tree = entry->value->GetTree();
        path = dot + 1;
    }
}

bool CPropTree::HasKey(const char* name) const {
    return children.Find(name) != nullptr;
}

CPropTree& CPropTree::AddValue(const char* name, std::unique_ptr<CPropValue> value) {
    if (!value) return *this;
    CPropValue* added = value.get();
    const cNameKey key(name);
    if (Children::Entry* entry = children.Find(key)) {
        entry->value = std::move(value);
    } else if (!children.Insert(key, std::move(value))) {
        return *this;
    }
    added->owner = this;
    if (added->order == 0) added->order = nextOrder++;
    return *this;
}

namespace {

// Adds a new value of type under name, filled by fill.
template <class Fill>
CPropTree& AddNew(CPropTree& tree, const char* name, int32_t type, CEnum* enumeration, Fill&& fill) {
    auto added = std::make_unique<CPropValue>(type, enumeration);
    fill(*added);
    return tree.AddValue(name, std::move(added));
}

bool IsArrayType(int32_t type) {
    return type == kPropBinary || type == kPropFloatArray || type == kPropIntArray || type == kPropVec3Array;
}

} // namespace

CPropTree& CPropTree::SetInt(const char* name, int32_t value) {
    return AddNew(*this, name, kPropInt, nullptr, [&](CPropValue& v) { v.SetInt(value); });
}

CPropTree& CPropTree::SetFloat(const char* name, float value) {
    return AddNew(*this, name, kPropFloat, nullptr, [&](CPropValue& v) { v.SetFloat(value); });
}

CPropTree& CPropTree::SetString(const char* name, const char* text) {
    return AddNew(*this, name, kPropString, nullptr, [&](CPropValue& v) { v.SetText(text); });
}

CPropTree& CPropTree::SetBool(const char* name, bool value) {
    return AddNew(*this, name, kPropBool, nullptr, [&](CPropValue& v) { v.SetBool(value); });
}

CPropTree& CPropTree::SetEnum(const char* name, CEnum* enumeration, int32_t id) {
    return AddNew(*this, name, kPropEnum, enumeration, [&](CPropValue& v) { v.SetInt(id); });
}

CPropTree& CPropTree::SetEnum(const char* name, CEnum* enumeration, const char* enumerator) {
    int32_t id = 0;
    if (!enumeration || !enumeration->IdOf(enumerator, id)) return *this;
    return SetEnum(name, enumeration, id);
}

CPropTree& CPropTree::SetRef(const char* name, const char* text, void* target, int32_t kind) {
    return AddNew(*this, name, kPropRef, nullptr, [&](CPropValue& v) { v.SetRef(text, target, kind); });
}

CPropTree& CPropTree::SetTree(const char* name, std::unique_ptr<CPropTree> subtree) {
    return AddNew(*this, name, kPropTree, nullptr, [&](CPropValue& v) {
        if (subtree) v.tree = std::move(subtree);
        v.tree->parentValue = &v;
    });
}

CPropTree& CPropTree::SetVector(const char* name, const cVector3& value) {
    return AddNew(*this, name, kPropVector, nullptr, [&](CPropValue& v) { v.SetVector(value); });
}

CPropTree& CPropTree::SetVector(const char* name, float x, float y, float z) {
    return SetVector(name, cVector3{x, y, z});
}

CPropTree& CPropTree::SetMatrix(const char* name, const cMatrix4& matrix) {
    return SetFloatArray(name, &matrix.m[0][0], 16);
}

CPropTree& CPropTree::SetBinary(const char* name, const void* data, uint32_t bytes) {
    return AddNew(*this, name, kPropBinary, nullptr, [&](CPropValue& v) { v.SetBinary(data, bytes); });
}

CPropTree& CPropTree::SetFloatArray(const char* name, const float* data, uint32_t count) {
    return AddNew(*this, name, kPropFloatArray, nullptr, [&](CPropValue& v) { v.SetFloatArray(data, count); });
}

CPropTree& CPropTree::SetIntArray(const char* name, const int32_t* data, uint32_t count) {
    return AddNew(*this, name, kPropIntArray, nullptr, [&](CPropValue& v) { v.SetIntArray(data, count); });
}

CPropTree& CPropTree::SetVec3Array(const char* name, const cVector3* data, uint32_t count) {
    return AddNew(*this, name, kPropVec3Array, nullptr, [&](CPropValue& v) { v.SetVec3Array(data, count); });
}

CPropTree& CPropTree::AdoptArray(const char* name, int32_t type, std::unique_ptr<std::byte[]> data, uint32_t bytes) {
    if (!IsArrayType(type)) return *this;
    return AddNew(*this, name, type, nullptr, [&](CPropValue& v) { v.AdoptArray(std::move(data), bytes); });
}

bool CPropTree::Remove(const char* name) {
    Children::Entry* entry = children.Find(name);
    if (!entry) return false;
    children.Remove(entry);
    return true;
}

CPropTree::Children::Entry* CPropTree::FindEntryOf(const CPropValue* value) const {
    Children::Entry* found = nullptr;
    children.ForEach([&](const Children::Entry& entry) {
        if (!found && entry.value.get() == value) found = const_cast<Children::Entry*>(&entry);
    });
    return found;
}

bool CPropTree::RemoveValue(const CPropValue* value) {
    Children::Entry* entry = value ? FindEntryOf(value) : nullptr;
    if (!entry) return false;
    children.Remove(entry);
    return true;
}

bool CPropTree::RenameChild(const char* oldName, const char* newName) {
    if (StrCmpNoCaseNull(oldName, newName) == 0) return true;
    if (!oldName || !newName || children.Find(newName)) return false;
    Children::Entry* entry = children.Find(oldName);
    if (!entry) return false;
    children.Rename(entry, cNameKey(newName));
    return true;
}

void CPropTree::Assign(const CPropTree& other) {
    if (&other == this) return;
    children.Clear();
    other.children.ForEach([&](const Children::Entry& entry) { AddValue(entry.name.CStr(), entry.value->Clone()); });
}

void CPropTree::CopyValuesFrom(const CPropTree& source) {
    if (&source == this) return;
    source.children.ForEach([&](const Children::Entry& entry) {
        Children::Entry* here = children.Find(entry.name);
        if (!here) return;
        CPropValue& value = *here->value;
        const CPropValue& from = *entry.value;
        // A slot of another type is not the same property; it keeps its value.
        if (value.Type() != from.Type()) return;
        if (value.Type() == kPropTree)
            value.GetTree()->CopyValuesFrom(*from.GetTree());
        else
            value.CopyPayload(from);
    });
}

void CPropTree::MergeFrom(const CPropTree& source, bool keepExisting) {
    // A tree merged into itself already holds everything; copying a text onto itself would free
    // it before the copy.
    if (&source == this) return;
    source.children.ForEach([&](const Children::Entry& entry) {
        const CPropValue& from = *entry.value;
        Children::Entry* here = children.Find(entry.name);
        if (!here) {
            AddValue(entry.name.CStr(), from.Clone());
            return;
        }
        CPropValue& value = *here->value;
        if (value.Type() == kPropTree && from.Type() == kPropTree) {
            value.GetTree()->MergeFrom(*from.GetTree(), keepExisting);
        } else if (!keepExisting) {
            // A source of another type replaces the value, as a later definition would.
            if (value.Type() == from.Type())
                value.CopyPayload(from);
            else
                AddValue(entry.name.CStr(), from.Clone());
        }
    });
}

namespace {

std::vector<cString> NamesOf(const CPropTree& tree) {
    std::vector<cString> names;
    names.reserve(static_cast<size_t>(tree.Count()));
    tree.GetChildren().ForEach([&](const CPropTree::Children::Entry& entry) { names.push_back(entry.name); });
    return names;
}

} // namespace

void CPropTree::RemoveEqual(const CPropTree& other) {
    RemoveMatching(other, false);
}

void CPropTree::RemoveCommon(const CPropTree& other) {
    RemoveMatching(other, true);
}

// The removals walk a copy of the other tree's names, so a tree compared with itself loses its
// values without its walk running over the entries it deletes.
void CPropTree::RemoveMatching(const CPropTree& other, bool sameType) {
    for (const cString& name : NamesOf(other)) {
        Children::Entry* here = children.Find(name);
        Children::Entry* there = other.children.Find(name);
        if (!here || !there) continue;
        CPropValue& value = *here->value;
        const CPropValue& otherValue = *there->value;
        if (value.Type() == kPropTree && otherValue.Type() == kPropTree) {
            value.GetTree()->RemoveMatching(*otherValue.GetTree(), sameType);
            if (value.GetTree()->Count() == 0) children.Remove(here);
        } else if (sameType ? value.Type() == otherValue.Type() : value.Equals(otherValue)) {
            children.Remove(here);
        }
    }
}

void CPropTree::Prune(const CPropTree& reference) {
    for (const cString& name : NamesOf(*this)) {
        Children::Entry* here = children.Find(name);
        if (!here) continue;
        Children::Entry* there = reference.children.Find(name);
        if (!there) {
            children.Remove(here);
        } else if (here->value->Type() == kPropTree && there->value->Type() == kPropTree &&
                   here->value->GetTree() != there->value->GetTree()) {
            here->value->GetTree()->Prune(*there->value->GetTree());
        }
    }
}

int32_t CPropTree::GetValuesInOrder(std::vector<CPropValue*>& list) const {
    list.clear();
    children.ForEach([&](const Children::Entry& entry) { list.push_back(entry.value.get()); });
    std::stable_sort(list.begin(), list.end(),
                     [](const CPropValue* a, const CPropValue* b) { return a->Order() < b->Order(); });
    return static_cast<int32_t>(list.size());
}

bool CPropTree::ResolveReferences(Resolver resolver, void* user) {
    bool result = true;
    children.ForEach([&](const Children::Entry& entry) {
        CPropValue& value = *entry.value;
        if (value.Type() == kPropTree) {
            value.GetTree()->ResolveReferences(resolver, user);
        } else if (value.Type() == kPropRef && !value.GetTarget() && result) {
            value.SetTarget(resolver ? resolver(value.GetRefText(), user) : nullptr);
            result = value.GetTarget() != nullptr;
        }
    });
    return result;
}

const char* CPropTree::GetName() const {
    return parentValue ? parentValue->GetName() : nullptr;
}
