#pragma once
// The class-information record of one engine class: its run-time id, the ids of its ancestors up to
// cRoot (own id first) and its name. An object is a kind of a class when the class's id is one of
// the ids of the object's record; no language run-time type information is involved.
//
// A record is filled once, on the first call of its class's GetClassInfo (every class's static
// initialiser makes one): the parent's record first, then the own id from cClassIdCounter, so ids
// follow the order of first initialisation and a parent always precedes its children.
#include <atomic>
#include <cstdint>

class cClassInfo {
public:
    // Depth of the deepest class chain the records hold, cRoot included.
    static constexpr int32_t kMaxDepth = 16;
    using tGetter = const cClassInfo& (*)();

    constexpr cClassInfo() = default;
    cClassInfo(const cClassInfo&) = delete;
    cClassInfo& operator=(const cClassInfo&) = delete;

    // Fills the record unless it already is; parent is the parent's GetClassInfo, null for the root.
    void Init(const char* className, tGetter parent);

    int32_t Id() const { return ids[0]; }
    const char* Name() const { return name; }
    // Number of ids held: 1 for cRoot, 2 for its direct children, ...
    int32_t Depth() const { return depth; }
    // The id of the ancestor `level` steps up (0: the class itself).
    int32_t IdAt(int32_t level) const { return ids[level]; }
    bool IsKindOf(int32_t id) const;

private:
    int32_t ids[kMaxDepth] = {};
    int32_t depth = 0;
    const char* name = nullptr;
    bool initialised = false;
    std::atomic<bool> ready{false};
};
