#pragma once
// The ordered map of the support library: a red-black tree whose nodes have no parent pointers.
// Every walk upward keeps the path from the root on an explicit stack, which keeps a node at four
// words plus its element.
#include "online/stdnet/Iterator.h"
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Stack.h"
#include "online/stdnet/String.h"

#include <cstdint>

namespace xqstdnet {

// Key order: plain values by their operators; `const char*` keys by address (callers pass string
// constants), `ZString` keys by code units with the null string first.
template <class K>
struct KeyOrder {
    static bool Less(const K& a, const K& b) { return a < b; }
    static bool Equals(const K& a, const K& b) { return a == b; }
};
template <>
struct KeyOrder<const char*> {
    static bool Less(const char* a, const char* b) {
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    }
    static bool Equals(const char* a, const char* b) { return a == b; }
};
template <>
struct KeyOrder<ZString> {
    static bool Less(const ZString& a, const ZString& b) { return a.Less(b); }
    static bool Equals(const ZString& a, const ZString& b) { return a.Equals(b); }
};

template <class K, class V>
struct TOrderedMapElement {
    K key{};
    V value{};
    bool Less(const TOrderedMapElement& other) const { return KeyOrder<K>::Less(key, other.key); }
    bool Equals(const TOrderedMapElement& other) const { return KeyOrder<K>::Equals(key, other.key); }
};

template <class E, int Variant>
class TRedBlackTree;

template <class Container>
class ZElement;

template <class E>
class ZElement<TRedBlackTree<E, 1>> : public ZMemoryPooledObject {
public:
    explicit ZElement(const E& element) : element(element) {}
    ZElement* left = nullptr;
    ZElement* right = nullptr;
    int32_t colour = 0; // 0 red, 1 black
    E element;
};

template <class E>
class TRedBlackTree<E, 1> : public ZMemoryPooledObject {
public:
    using Node = ZElement<TRedBlackTree<E, 1>>;
    using Path = TStack<Node*>;
    static constexpr int32_t kRed = 0;
    static constexpr int32_t kBlack = 1;

    TRedBlackTree() = default;
    ~TRedBlackTree() override { DeleteSubtree(root); }
    TRedBlackTree(const TRedBlackTree&) = delete;
    TRedBlackTree& operator=(const TRedBlackTree&) = delete;

    Node* GetRoot() const { return root; }
    int32_t GetCount() const { return count; }
    // Deletes every element.
    void Clear() {
        DeleteSubtree(root);
        root = nullptr;
        count = 0;
    }

    // The node holding an equal element, or null; path receives the ancestors from the root down.
    Node* Search(const E& element, Path& path) const {
        Node* node = root;
        while (node) {
            if (element.Equals(node->element)) return node;
            if (!path.Push(node)) return nullptr;
            node = element.Less(node->element) ? node->left : node->right;
        }
        return nullptr;
    }

    // Inserts, or assigns into the element with an equal key. False (tree unchanged) when the
    // allocator refuses a node or the path.
    bool Insert(const E& element) {
        if (!root) {
            root = new Node(element);
            if (!root) return false;
            root->colour = kBlack;
            count = 1;
            return true;
        }
        Path path(16);
        if (!path.Reserve(MaxDepth())) return false;
        if (Node* found = Search(element, path)) {
            found->element = element;
            return true;
        }
        Node* node = new Node(element);
        if (!node) return false;
        Node* parent = path.Top();
        if (element.Less(parent->element)) parent->left = node;
        else parent->right = node;
        InsertFixup(node, path);
        ++count;
        return true;
    }

    // Erases the node whose ancestors are path (which the erase consumes).
    void Erase(Node* node, Path& path) {
        if (node->left && node->right) {
            path.Push(node);
            Node* successor = node->right;
            while (successor->left) {
                path.Push(successor);
                successor = successor->left;
            }
            node->element = successor->element;
            node = successor;
        }
        Node* child = node->left ? node->left : node->right;
        Node* parent = path.IsEmpty() ? nullptr : path.Top();
        Relink(parent, node, child);
        if (node->colour == kBlack) DeleteFixup(child, path);
        delete node;
        --count;
    }

    // Erases the element equal to the given one; false when absent or no path could be made.
    bool EraseEqual(const E& element) {
        Path path(16);
        if (!path.Reserve(MaxDepth() + 1)) return false;
        Node* node = Search(element, path);
        if (!node) return false;
        Erase(node, path);
        return true;
    }

    // A red-black tree of n nodes is at most 2 log2(n + 1) deep; room for that and the erase's
    // walk to a successor, so that no push on the path can fail half-way.
    int32_t MaxDepth() const {
        int32_t depth = 2;
        for (uint32_t n = static_cast<uint32_t>(count) + 1; n; n >>= 1) depth += 2;
        return depth;
    }

private:
    static bool IsRed(const Node* node) { return node && node->colour == kRed; }
    static Node* Above(Path& path, int32_t fromTop) {
        const int32_t index = path.GetCount() - 1 - fromTop;
        return index >= 0 ? path.At(index) : nullptr;
    }
    void Relink(Node* above, Node* old, Node* replacement) {
        if (!above) root = replacement;
        else if (above->left == old) above->left = replacement;
        else above->right = replacement;
    }
    void RotateLeft(Node* node, Node* above) {
        Node* pivot = node->right;
        node->right = pivot->left;
        pivot->left = node;
        Relink(above, node, pivot);
    }
    void RotateRight(Node* node, Node* above) {
        Node* pivot = node->left;
        node->left = pivot->right;
        pivot->right = node;
        Relink(above, node, pivot);
    }

    void InsertFixup(Node* node, Path& path) {
        while (path.GetCount() >= 2 && IsRed(path.Top())) {
            Node* parent = path.Top();
            Node* grand = Above(path, 1);
            Node* aboveGrand = Above(path, 2);
            const bool parentIsLeft = grand->left == parent;
            Node* uncle = parentIsLeft ? grand->right : grand->left;
            if (IsRed(uncle)) {
                parent->colour = kBlack;
                uncle->colour = kBlack;
                grand->colour = kRed;
                node = grand;
                path.Pop();
                path.Pop();
                continue;
            }
            if (parentIsLeft) {
                if (parent->right == node) {
                    RotateLeft(parent, grand);
                    parent = node;
                }
                parent->colour = kBlack;
                grand->colour = kRed;
                RotateRight(grand, aboveGrand);
            } else {
                if (parent->left == node) {
                    RotateRight(parent, grand);
                    parent = node;
                }
                parent->colour = kBlack;
                grand->colour = kRed;
                RotateLeft(grand, aboveGrand);
            }
            break;
        }
        root->colour = kBlack;
    }

    // path holds the ancestors of the place where node (possibly null) now stands.
    void DeleteFixup(Node* node, Path& path) {
        while (node != root && !IsRed(node) && !path.IsEmpty()) {
            Node* parent = path.Top();
            Node* above = Above(path, 1);
            if (node == parent->left) {
                Node* sibling = parent->right;
                if (IsRed(sibling)) {
                    sibling->colour = kBlack;
                    parent->colour = kRed;
                    RotateLeft(parent, above);
                    path.Pop();
                    path.Push(sibling);
                    path.Push(parent);
                    above = sibling;
                    sibling = parent->right;
                }
                if (!IsRed(sibling->left) && !IsRed(sibling->right)) {
                    sibling->colour = kRed;
                    node = parent;
                    path.Pop();
                    continue;
                }
                if (!IsRed(sibling->right)) {
                    sibling->left->colour = kBlack;
                    sibling->colour = kRed;
                    RotateRight(sibling, parent);
                    sibling = parent->right;
                }
                sibling->colour = parent->colour;
                parent->colour = kBlack;
                if (sibling->right) sibling->right->colour = kBlack;
                RotateLeft(parent, above);
            } else {
                Node* sibling = parent->left;
                if (IsRed(sibling)) {
                    sibling->colour = kBlack;
                    parent->colour = kRed;
                    RotateRight(parent, above);
                    path.Pop();
                    path.Push(sibling);
                    path.Push(parent);
                    above = sibling;
                    sibling = parent->left;
                }
                if (!IsRed(sibling->left) && !IsRed(sibling->right)) {
                    sibling->colour = kRed;
                    node = parent;
                    path.Pop();
                    continue;
                }
                if (!IsRed(sibling->left)) {
                    sibling->right->colour = kBlack;
                    sibling->colour = kRed;
                    RotateLeft(sibling, parent);
                    sibling = parent->left;
                }
                sibling->colour = parent->colour;
                parent->colour = kBlack;
                if (sibling->left) sibling->left->colour = kBlack;
                RotateRight(parent, above);
            }
            node = root;
            break;
        }
        if (node) node->colour = kBlack;
    }

    static void DeleteSubtree(Node* node) {
        if (!node) return;
        DeleteSubtree(node->left);
        DeleteSubtree(node->right);
        delete node;
    }

    Node* root = nullptr;
    int32_t count = 0;
};

// An iterator over a tree: the current node and its ancestors from the root down.
template <class E>
class ZIterator<TRedBlackTree<E, 1>> : public IIterator<E>, public ZMemoryPooledObject {
public:
    using Tree = TRedBlackTree<E, 1>;
    using Node = typename Tree::Node;

    explicit ZIterator(Tree& tree) : tree(&tree), path(16) {}
    ZIterator(Tree& tree, Node* current, const typename Tree::Path& ancestors)
        : tree(&tree), current(current), path(ancestors) {}

    bool IsDone() const override { return current == nullptr; }
    bool IsValid() const override { return current != nullptr; }
    E& Get() override { return current->element; }
    Node* GetNode() const { return current; }

    void First() {
        path.Clear();
        current = nullptr;
        if (!path.Reserve(tree->MaxDepth())) return;
        for (Node* node = tree->GetRoot(); node; node = node->left) {
            if (current) path.Push(current);
            current = node;
        }
    }
    void Last() {
        path.Clear();
        current = nullptr;
        if (!path.Reserve(tree->MaxDepth())) return;
        for (Node* node = tree->GetRoot(); node; node = node->right) {
            if (current) path.Push(current);
            current = node;
        }
    }
    void Next() override {
        if (!current) return First();
        if (current->right) {
            path.Push(current);
            current = current->right;
            while (current->left) {
                path.Push(current);
                current = current->left;
            }
            return;
        }
        Node* child = current;
        while (!path.IsEmpty()) {
            Node* parent = path.Pop();
            if (parent->left == child) {
                current = parent;
                return;
            }
            child = parent;
        }
        current = nullptr;
    }
    void Previous() override {
        if (!current) return Last();
        if (current->left) {
            path.Push(current);
            current = current->left;
            while (current->right) {
                path.Push(current);
                current = current->right;
            }
            return;
        }
        Node* child = current;
        while (!path.IsEmpty()) {
            Node* parent = path.Pop();
            if (parent->right == child) {
                current = parent;
                return;
            }
            child = parent;
        }
        current = nullptr;
    }
    // Erases the current element and stands on the one that followed it, found again from the root
    // (the erase may have moved that element into the erased node); after the last, the first.
    void Remove() override {
        if (!current) return;
        ZIterator following(*this);
        following.Next();
        const bool hasFollowing = following.IsValid();
        E followingElement = hasFollowing ? following.Get() : E{};
        tree->Erase(current, path);
        current = nullptr;
        path.Clear();
        if (!hasFollowing) return First();
        if (!path.Reserve(tree->MaxDepth())) return;
        current = tree->Search(followingElement, path);
    }

private:
    Tree* tree;
    Node* current = nullptr;
    typename Tree::Path path;
};

template <class K, class V>
class TOrderedMap;

template <class K, class V>
class ZIterator<TOrderedMap<K, V>> : public IIterator<V>, public ZMemoryPooledObject {
public:
    using Tree = TRedBlackTree<TOrderedMapElement<K, V>, 1>;
    explicit ZIterator(ZIterator<Tree> inner) : inner(std::move(inner)) {}

    bool IsDone() const override { return inner.IsDone(); }
    bool IsValid() const override { return inner.IsValid(); }
    V& Get() override { return inner.Get().value; }
    void Next() override { inner.Next(); }
    void Previous() override { inner.Previous(); }
    void Remove() override { inner.Remove(); }
    virtual K& GetKey() { return inner.Get().key; }

private:
    ZIterator<Tree> inner;
};

template <class K, class V>
class TOrderedMap : public TRedBlackTree<TOrderedMapElement<K, V>, 1> {
public:
    using Element = TOrderedMapElement<K, V>;
    using Tree = TRedBlackTree<Element, 1>;
    using Iterator = ZIterator<TOrderedMap<K, V>>;

    // Inserts or replaces; false (map unchanged) when the allocator refuses.
    virtual bool Set(const K& key, const V& value) { return this->Insert(Element{key, value}); }
    virtual bool Contains(const K& key) const {
        typename Tree::Path path(16);
        if (!path.Reserve(this->MaxDepth())) return false;
        return this->Search(Element{key, V{}}, path) != nullptr;
    }
    virtual Iterator Find(const K& key) {
        typename Tree::Path path(16);
        typename Tree::Node* node = nullptr;
        if (path.Reserve(this->MaxDepth())) node = this->Search(Element{key, V{}}, path);
        if (!node) path.Clear();
        return Iterator(ZIterator<Tree>(*this, node, path));
    }
    virtual bool Remove(const K& key) { return this->EraseEqual(Element{key, V{}}); }
    virtual Iterator Begin() {
        ZIterator<Tree> inner(*this);
        inner.First();
        return Iterator(std::move(inner));
    }
    virtual Iterator End() { return Iterator(ZIterator<Tree>(*this)); }
};

} // namespace xqstdnet
