#pragma once
// One of the renderer's lists of objects that hold device objects (textures, surfaces, vertex and
// index buffers, vertex and pixel shaders, declarations, queries): plain pointers, filled by the
// objects' constructors (or the renderer's creation calls) and emptied by their destructors.
//
// The device-loss walk visits a list while the objects it visits may destroy other listed ones
// (a texture dropping the last reference to another, say). An object that leaves the list during
// a walk has its entry cleared, so the walk neither skips nor revisits anyone, and the list closes
// up when the walk ends. Every operation holds the list's own lock, which the walking thread may
// take again.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <vector>

template <class T> class cDeviceResourceList {
public:
    // Appends the object; one already listed moves to the end, so it is never listed twice.
    void Register(T* object) {
        if (!object) return;
        std::lock_guard lock(mutex);
        Remove(object);
        entries.push_back(object);
    }
    // Removes the object's entry by moving the last entry into its place (the order is not kept);
    // true when it was listed.
    bool Unregister(T* object) {
        if (!object) return false;
        std::lock_guard lock(mutex);
        return Remove(object);
    }
    // Calls visit(object) for every object listed when the walk starts, in list order; objects
    // that leave the list meanwhile are passed over, objects that join it are not visited.
    template <class F> void ForEach(F visit) {
        std::lock_guard lock(mutex);
        ++walking;
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i)
            if (T* object = entries[i]) visit(object);
        if (--walking == 0 && cleared) {
            std::erase(entries, nullptr);
            cleared = false;
        }
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](T* e) { return e != nullptr; }));
    }
    bool Contains(const T* object) const {
        std::lock_guard lock(mutex);
        return object && std::find(entries.begin(), entries.end(), object) != entries.end();
    }
    // The listed objects in list order.
    std::vector<T*> Entries() const {
        std::lock_guard lock(mutex);
        std::vector<T*> out;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(out), [](T* e) { return e != nullptr; });
        return out;
    }

private:
    bool Remove(T* object) {
        const auto found = std::find(entries.begin(), entries.end(), object);
        if (found == entries.end()) return false;
        if (walking > 0) {
            *found = nullptr;
            cleared = true;
        } else {
            *found = entries.back();
            entries.pop_back();
        }
        return true;
    }

    mutable std::recursive_mutex mutex;
    std::vector<T*> entries;
    int walking = 0;
    bool cleared = false;
};

class cD3DBufferStore;
class cOcclusionQuery;
class cShaderObject;
class cSurface;
class cTexture;
class cVertexDeclaration;

// The renderer's lists, one per kind. The vertex-buffer and index-buffer lists hold the buffer
// stores that own a device buffer (the shared dynamic stores are the renderer's own and are not
// listed); the surface list holds the render-target and depth-stencil surfaces the renderer made.
struct sDeviceResourceLists {
    cDeviceResourceList<cD3DBufferStore> vertexBuffers;
    cDeviceResourceList<cD3DBufferStore> indexBuffers;
    cDeviceResourceList<cShaderObject> vertexShaders;
    cDeviceResourceList<cShaderObject> pixelShaders;
    cDeviceResourceList<cVertexDeclaration> declarations;
    cDeviceResourceList<cTexture> textures;
    cDeviceResourceList<cSurface> surfaces;
    cDeviceResourceList<cOcclusionQuery> queries;
};
