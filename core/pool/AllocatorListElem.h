#pragma once
// The global list of pools, so that every pool can be shrunk at once when a scene ends. A pool
// links itself at the head of the list when it is built and unlinks itself when destroyed.
namespace Vorn {

class allocator_list_elem {
public:
    allocator_list_elem();
    virtual ~allocator_list_elem();
    allocator_list_elem(const allocator_list_elem&) = delete;
    allocator_list_elem& operator=(const allocator_list_elem&) = delete;

    // Releases the memory the pool no longer uses.
    virtual void Compact() = 0;

    allocator_list_elem* Next() const { return next; }
    // The most recently built pool still alive, or null.
    static allocator_list_elem* Head();

private:
    allocator_list_elem* prev = nullptr;
    allocator_list_elem* next = nullptr;
};

// Compacts every pool of the list, from the head on.
void CompactAllPools();

} // namespace Vorn
