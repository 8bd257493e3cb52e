// The program's containers: LIST, reference counting (REFS, SMART_POINTER, AUTO_PTR) and N_SORTED_PLIST.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/Random.h"

// An ordered list with index access. Iterators and indices are invalidated by insertion and removal.
template <class T>
class LIST {
public:
    LIST() = default;
    LIST(std::initializer_list<T> items) : items_(items) {}

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    T& operator[](int i) { assert(i >= 0 && i < Count()); return items_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { assert(i >= 0 && i < Count()); return items_[static_cast<size_t>(i)]; }
    T& Head() { assert(!IsEmpty()); return items_.front(); }
    T& Tail() { assert(!IsEmpty()); return items_.back(); }

    void Append(const T& item) { items_.push_back(item); }
    void Append(T&& item) { items_.push_back(std::move(item)); }
    void Prepend(const T& item) { items_.insert(items_.begin(), item); }
    void InsertAt(int i, const T& item) { items_.insert(items_.begin() + i, item); }
    void RemoveAt(int i) { assert(i >= 0 && i < Count()); items_.erase(items_.begin() + i); }
    void RemoveTail() { assert(!IsEmpty()); items_.pop_back(); }
    // Removes the first element equal to `item`; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    // Index of the first element equal to `item`, or -1.
    int Find(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    void Clear() { items_.clear(); }

    // Fisher-Yates: for n from Count()-1 down to 1, swap element n with element RandomRange(0, n).
    void Shuffle() {
        for (int n = Count() - 1; n >= 1; --n) {
            int k = COMMON::RandomRange(0, n);
            std::swap(items_[static_cast<size_t>(n)], items_[static_cast<size_t>(k)]);
        }
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

// Base of reference-counted shared records: the record deletes itself when the last holder lets go.
// The count starts at 0; holders call AddRef and Release (SMART_POINTER does it for them).
class REFS {
public:
    REFS() = default;
    REFS(const REFS&) : refs_(0) {}
    REFS& operator=(const REFS&) { return *this; }
    virtual ~REFS() = default;

    void AddRef() { ++refs_; }
    void Release() {
        assert(refs_ > 0 && "REFS released more often than referenced");
        if (--refs_ == 0) delete this;
    }
    uint32_t RefCount() const { return refs_; }

private:
    uint32_t refs_ = 0;
};

// A shared holder of a REFS-derived object.
template <class T>
class SMART_POINTER {
public:
    SMART_POINTER() = default;
    SMART_POINTER(T* p) : p_(p) { if (p_) p_->AddRef(); }
    SMART_POINTER(const SMART_POINTER& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    SMART_POINTER(SMART_POINTER&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    SMART_POINTER(const SMART_POINTER<U>& o) : p_(o.get()) { if (p_) p_->AddRef(); }
    ~SMART_POINTER() { if (p_) p_->Release(); }

    SMART_POINTER& operator=(SMART_POINTER o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { assert(p_); return p_; }
    T& operator*() const { assert(p_); return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const SMART_POINTER& o) const { return p_ == o.p_; }
    void reset() { SMART_POINTER().swap(*this); }
    void swap(SMART_POINTER& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// The same shared holder, under the name the image tools use for their buffers.
template <class T>
using AUTO_PTR = SMART_POINTER<T>;

// Pointers kept sorted by two integer keys, both descending: insertion goes before the first element
// whose keys the new one exceeds (first key first, the second only on a tie); with both keys equal it
// goes after the existing ones. The head therefore holds the highest keys.
template <class T>
class N_SORTED_PLIST {
public:
    struct Entry {
        T* item;
        int key1;
        int key2;
    };

    void Insert(T* item, int key1, int key2) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return key1 > e.key1 || (key1 == e.key1 && key2 > e.key2);
        });
        entries_.insert(it, Entry{item, key1, key2});
    }
    bool Remove(const T* item) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.item == item; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    bool Contains(const T* item) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.item == item; });
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    T* operator[](int i) const { return entries_[static_cast<size_t>(i)].item; }
    void Clear() { entries_.clear(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
