#include "core/pool/AllocatorListElem.h"

#include <mutex>

namespace Vorn {

namespace {
// Constant-initialised, so pools built by static initialisers in any order find them ready.
constinit allocator_list_elem* g_head = nullptr;
std::mutex g_listLock;
} // namespace

allocator_list_elem::allocator_list_elem() {
    std::lock_guard<std::mutex> guard(g_listLock);
    next = g_head;
    if (next) next->prev = this;
    g_head = this;
}

allocator_list_elem::~allocator_list_elem() {
    std::lock_guard<std::mutex> guard(g_listLock);
    if (prev)
        prev->next = next;
    else
        g_head = next;
    if (next) next->prev = prev;
}

allocator_list_elem* allocator_list_elem::Head() {
    std::lock_guard<std::mutex> guard(g_listLock);
    return g_head;
}

void CompactAllPools() {
    std::lock_guard<std::mutex> guard(g_listLock);
    for (allocator_list_elem* pool = g_head; pool; pool = pool->Next())
        pool->Compact();
}

} // namespace Vorn
