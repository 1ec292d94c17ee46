#include "physics/Profiler.h"

#include "core/helpers/StaticValues.h"
#include "platform/cpu/TimeStampCounter.h"

#include <cstdio>

namespace Dyn {

namespace {

Profiler* g_ActiveProfiler = nullptr;

constexpr int32_t kSimulateSlot = 1;

} // namespace

ProfileSection::~ProfileSection() {
    for (ProfileSection* child : children)
        delete child;
}

void ProfileSection::Push() {
    Profiler* profiler = Profiler::Active();
    outer = profiler->current;
    profiler->current = this;
}

void ProfileSection::Reset() {
    for (ProfileSection* child : children)
        child->Reset();
    total = 0;
    calls = 0;
}

Profiler::Profiler() : root(new ProfileSection("Root", 0)), current(root) {
    g_ActiveProfiler = this;
}

Profiler::~Profiler() {
    delete root;
    if (g_ActiveProfiler == this) g_ActiveProfiler = nullptr;
}

Profiler* Profiler::Active() {
    return g_ActiveProfiler;
}

ProfileSection* Profiler::GetSection(int32_t index, const char* name) {
    ProfileSection*& slot = sections[index];
    if (!slot) {
        slot = new ProfileSection(name, index);
        current->AddChild(slot);
    }
    return slot;
}

void Profiler::Pop() {
    current = current->outer;
}

void Profiler::Reset() {
    root->Reset();
    ++resetCount;
}

ProfileScope::ProfileScope(int32_t index, const char* name) {
    Profiler* profiler = Profiler::Active();
    if (!profiler) return;
    section = profiler->GetSection(index, name);
    section->Push();
    start = platform::ReadTimeStampCounter();
}

void ProfileScope::Leave() {
    if (!section) return;
    const uint64_t elapsed = platform::ReadTimeStampCounter() - start;
    section->AddTime(elapsed);
    section->AddCall();
    if (Profiler* profiler = Profiler::Active()) profiler->Pop();
    section = nullptr;
}

void ProfileReport(const ProfileSection* section, ProfileTextFunction print, void* context, int32_t x, int32_t& y) {
    Profiler* profiler = Profiler::Active();
    const ProfileSection* simulate = profiler ? profiler->Section(kSimulateSlot) : nullptr;
    const double reference = simulate ? static_cast<double>(simulate->Total()) : 0.0;
    char line[1024];
    // The doubled percent signs survive a callback that formats the line once more.
    std::snprintf(line, sizeof(line), "%s: Calls:%d Time:%d Perc:%.2f%%%%", section->Name().c_str(), section->Calls(),
                  static_cast<int32_t>(section->Total() / 1000),
                  100.0 * static_cast<double>(section->Total()) / reference);
    y += 20;
    print(x, y, line, context);
    for (const ProfileSection* child : section->Children())
        ProfileReport(child, print, context, x + 20, y);
}

void ProfileReport(ProfileTextFunction print, void* context) {
    Profiler* profiler = Profiler::Active();
    if (!profiler) return;
    int32_t y = 20;
    ProfileReport(profiler->Root(), print, context, 20, y);
}

double TicksToSeconds(uint64_t ticks) {
    return static_cast<double>(ticks) / GetCyclesPerSecond();
}

} // namespace Dyn
