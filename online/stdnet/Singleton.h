#pragma once
// The base of the library's singletons: made on first use and registered in the library's list,
// which deletes them at shut-down (DestroySingletons). Takes no lock: first use belongs to start-up.
#include "online/stdnet/Runtime.h"

namespace xqstdnet {

template <class T>
class TSingleton {
public:
    virtual ~TSingleton() {
        if (instance == this) instance = nullptr;
    }

    // Null only when the allocator cannot make the object.
    static T* GetInstance() {
        if (!instance) {
            T* made = new T();
            if (!made) return nullptr;
            if (!RegisterSingleton(made)) {
                delete made;
                return nullptr;
            }
            instance = made;
        }
        return static_cast<T*>(instance);
    }
    static bool Exists() { return instance != nullptr; }

private:
    static inline TSingleton* instance = nullptr;
};

} // namespace xqstdnet
