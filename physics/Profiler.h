#pragma once
// The physics library's hierarchical profiler: named sections with a call count and the
// time-stamp-counter ticks spent inside them, arranged as a tree by nesting. Sections are addressed
// by fixed indexes (0 to 35) so that entering one costs a table look-up and no allocation after its
// first use; a section sits under whichever section was current when its index was first used.
// The scene resets the figures at the start of every simulate call, so a report shows the last one.
//
// Constructing a profiler makes it the active one; every section operation works on the active
// profiler. It takes no lock: only the thread that steps the scene opens sections.
#include "physics/Array.h"

#include <cstdint>
#include <string>

namespace Dyn {

class ProfileSection {
public:
    ProfileSection(const char* name, int32_t index) : name(name), index(index) {}
    ~ProfileSection();
    ProfileSection(const ProfileSection&) = delete;
    ProfileSection& operator=(const ProfileSection&) = delete;

    void AddChild(ProfileSection* child) { children.PushBack(child); }
    // Adds ticks to the total and makes them the last passage; calls unchanged.
    void AddTime(uint64_t ticks) {
        total += ticks;
        last = ticks;
    }
    void AddCall() { ++calls; }
    // Counts events without timing them: sections that only count use calls alone.
    void AddCalls(int32_t n) { calls += n; }
    // Makes this the current section of the active profiler.
    void Push();
    // Zeroes total and calls here and below; last keeps its value.
    void Reset();

    const std::string& Name() const { return name; }
    int32_t Index() const { return index; }
    uint64_t Last() const { return last; }
    uint64_t Total() const { return total; }
    int32_t Calls() const { return calls; }
    const PtrArray<ProfileSection>& Children() const { return children; }
    ProfileSection* Outer() const { return outer; }

private:
    friend class Profiler;
    friend class ProfileScope;

    ProfileSection* outer = nullptr;
    PtrArray<ProfileSection> children;
    std::string name;
    int32_t index;
    uint64_t last = 0;
    uint64_t total = 0;
    int32_t calls = 0;
};

class Profiler {
public:
    static constexpr int32_t kSectionCount = 36;

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // The profiler that sections work on; null when none exists.
    static Profiler* Active();

    // The section of a slot, made under the current section on its first use.
    ProfileSection* GetSection(int32_t index, const char* name);
    // Makes current's outer section current again.
    void Pop();
    // Zeroes the figures of the whole tree and counts the reset.
    void Reset();

    // The section of a slot; null before its first use.
    ProfileSection* Section(int32_t index) const { return sections[index]; }
    ProfileSection* Root() const { return root; }
    ProfileSection* Current() const { return current; }
    int32_t ResetCount() const { return resetCount; }

private:
    friend class ProfileSection;
    friend class ProfileScope;

    ProfileSection* root;
    ProfileSection* current;
    int32_t resetCount = 0;
    ProfileSection* sections[kSectionCount] = {};
};

// Opens a section of the active profiler for the life of the scope (no effect without one).
class ProfileScope {
public:
    ProfileScope(int32_t index, const char* name);
    ~ProfileScope() { Leave(); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    // Closes the section early; the destructor then does nothing.
    void Leave();

private:
    uint64_t start = 0;
    ProfileSection* section = nullptr;
};

// Receives one report line at (x, y).
using ProfileTextFunction = void (*)(int32_t x, int32_t y, const char* line, void* context);

// One line per section from the given one down, "Name: Calls:n Time:t Perc:p%%" with the time in
// thousands of ticks and the share of "Simulate" in percent; every line 20 below the last, children
// 20 further right. y is the running line position.
void ProfileReport(const ProfileSection* section, ProfileTextFunction print, void* context, int32_t x, int32_t& y);
// The whole tree of the active profiler from (20, 20): the first line lands at (20, 40).
void ProfileReport(ProfileTextFunction print, void* context);

// Seconds in a number of time-stamp-counter ticks.
double TicksToSeconds(uint64_t ticks);

} // namespace Dyn
