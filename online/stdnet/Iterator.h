#pragma once
// The iterator interface of the library's containers and the pair that tree searches return.
namespace xqstdnet {

template <class T>
class IIterator {
public:
    virtual ~IIterator() = default;
    virtual bool IsDone() const = 0;
    virtual bool IsValid() const = 0;
    virtual T& Get() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // Removes the current element and moves on.
    virtual void Remove() = 0;
};

template <class A, class B>
struct TPair {
    A first{};
    B second{};
};

// Each container brings its own iterator class.
template <class Container>
class ZIterator;

} // namespace xqstdnet
