#pragma once
// cRoot heads every family of engine classes that carries class information (scene resources and
// nodes, GUI elements, files). A class of a family puts DECLARE_CLASS_INFO() in its body and
// DEFINE_CLASS_INFO(Class, Parent, "Name") in its source file; ClassCast<X>(object) then answers
// the object as an X when it is a kind of X, else null.
#include "core/classes/ClassInfo.h"

#include <cstdint>

class cRoot {
public:
    virtual ~cRoot() = default;

    static const cClassInfo& GetClassInfo();
    static int32_t StaticClassId() { return GetClassInfo().Id(); }
    static const char* StaticClassName() { return GetClassInfo().Name(); }

    virtual int32_t GetClassId() const { return StaticClassId(); }
    // True when id is the id of the object's class or of one of its ancestors.
    virtual bool IsKindOf(int32_t id) const { return GetClassInfo().IsKindOf(id); }
    virtual const char* GetClassName() const { return StaticClassName(); }
};

// Static record access and the three virtual answers of a class below cRoot; leaves access public.
#define DECLARE_CLASS_INFO()                                                                                           \
public:                                                                                                                \
    static const cClassInfo& GetClassInfo();                                                                           \
    static int32_t StaticClassId() {                                                                                   \
        return GetClassInfo().Id();                                                                                    \
    }                                                                                                                  \
    static const char* StaticClassName() {                                                                             \
        return GetClassInfo().Name();                                                                                  \
    }                                                                                                                  \
    int32_t GetClassId() const override {                                                                              \
        return StaticClassId();                                                                                        \
    }                                                                                                                  \
    bool IsKindOf(int32_t id) const override {                                                                         \
        return GetClassInfo().IsKindOf(id);                                                                            \
    }                                                                                                                  \
    const char* GetClassName() const override {                                                                        \
        return StaticClassName();                                                                                      \
    }

#define CLASS_INFO_JOIN2(a, b) a##b
#define CLASS_INFO_JOIN(a, b) CLASS_INFO_JOIN2(a, b)

// The record of Class (child of Parent) and the static initialiser that fills it at start-up. The
// initialiser is numbered by __COUNTER__, not __LINE__: sources that share a translation unit may use
// the macro on the same line.
#define DEFINE_CLASS_INFO(Class, Parent, Name)                                                                         \
    const cClassInfo& Class::GetClassInfo() {                                                                          \
        static constinit cClassInfo record;                                                                            \
        record.Init(Name, &Parent::GetClassInfo);                                                                      \
        return record;                                                                                                 \
    }                                                                                                                  \
    [[maybe_unused]] static const bool CLASS_INFO_JOIN(g_classInfoFilled, __COUNTER__) = (Class::GetClassInfo(), true);

template <class X, class T> X* ClassCast(T* object) {
    return object && object->IsKindOf(X::StaticClassId()) ? static_cast<X*>(object) : nullptr;
}
template <class X, class T> const X* ClassCast(const T* object) {
    return object && object->IsKindOf(X::StaticClassId()) ? static_cast<const X*>(object) : nullptr;
}
