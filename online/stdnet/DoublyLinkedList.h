#pragma once
// A circular doubly-linked list: the head's previous element is the tail. The list owns its
// elements, not what pointer values point to.
#include "online/stdnet/Iterator.h"
#include "online/stdnet/MemoryPooledObject.h"

#include <cstdint>

namespace xqstdnet {

template <class T>
class TDoublyLinkedList;

template <class Container>
class ZElement;

template <class T>
class ZElement<TDoublyLinkedList<T>> : public ZMemoryPooledObject {
public:
    explicit ZElement(const T& value) : value(value) {}
    ZElement* next = nullptr;
    ZElement* previous = nullptr;
    T value;
};

template <class T>
class TDoublyLinkedList : public ZMemoryPooledObject {
public:
    using Element = ZElement<TDoublyLinkedList<T>>;

    TDoublyLinkedList() = default;
    ~TDoublyLinkedList() override {
        while (head) Remove(head);
    }
    TDoublyLinkedList(const TDoublyLinkedList&) = delete;
    TDoublyLinkedList& operator=(const TDoublyLinkedList&) = delete;

    // Goes after the tail; false when no element could be made.
    bool Append(const T& value) {
        Element* element = new Element(value);
        if (!element) return false;
        if (!head) {
            element->next = element->previous = element;
            head = element;
        } else {
            element->next = head;
            element->previous = head->previous;
            head->previous->next = element;
            head->previous = element;
        }
        ++count;
        return true;
    }
    Element* Find(const T& value) const {
        Element* element = head;
        for (int32_t i = 0; i < count; ++i, element = element->next)
            if (element->value == value) return element;
        return nullptr;
    }
    bool Contains(const T& value) const { return Find(value) != nullptr; }
    // Unlinks and deletes the element (not what its value points to).
    void Remove(Element* element) {
        if (!element) return;
        if (count == 1) {
            head = nullptr;
        } else {
            element->previous->next = element->next;
            element->next->previous = element->previous;
            if (head == element) head = element->next;
        }
        --count;
        delete element;
    }

    Element* GetHead() const { return head; }
    Element* GetTail() const { return head ? head->previous : nullptr; }
    int32_t GetCount() const { return count; }
    ZIterator<TDoublyLinkedList> Begin() { return ZIterator<TDoublyLinkedList>(*this, head); }

private:
    Element* head = nullptr;
    int32_t count = 0;
};

template <class T>
class ZIterator<TDoublyLinkedList<T>> : public IIterator<T>, public ZMemoryPooledObject {
public:
    using Element = ZElement<TDoublyLinkedList<T>>;
    ZIterator(TDoublyLinkedList<T>& list, Element* current) : list(&list), current(current) {}

    bool IsDone() const override { return current == nullptr; }
    bool IsValid() const override { return current != nullptr; }
    T& Get() override { return current->value; }
    // Past the tail there is no element; from there the head follows.
    void Next() override {
        if (!current) current = list->GetHead();
        else current = current->next == list->GetHead() ? nullptr : current->next;
    }
    void Previous() override {
        if (!current) current = list->GetTail();
        else current = current == list->GetHead() ? nullptr : current->previous;
    }
    void Remove() override {
        Element* removed = current;
        Next();
        if (current == removed) current = nullptr;
        list->Remove(removed);
    }

private:
    TDoublyLinkedList<T>* list;
    Element* current;
};

} // namespace xqstdnet
