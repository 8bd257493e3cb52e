// The scene's and the sprite list's container: an N_SORTED_PLIST whose walks survive insertions and
// removals made while they run (an overlay deleted from a handler moves the walk past itself).
#pragma once

#include "common/Lists.h"

#include <algorithm>
#include <vector>

namespace MIVOR::detail {

template <class T>
class WalkedList {
public:
    // A walk from head to tail (forward) or tail to head. Next() answers each element once, in order;
    // elements inserted behind the walk's position are not visited.
    class Walk {
    public:
        Walk(WalkedList& list, bool forward)
            : list_(list), forward_(forward), next_(forward ? 0 : list.Count() - 1) {
            list_.walks_.push_back(this);
        }
        ~Walk() { list_.walks_.erase(std::find(list_.walks_.begin(), list_.walks_.end(), this)); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        T* Next() {
            current_ = nullptr;
            if (next_ < 0 || next_ >= list_.Count()) return nullptr;
            current_ = list_.items_[next_];
            next_ += forward_ ? 1 : -1;
            return current_;
        }
        // The element last answered by Next() has left the list (or been destroyed) since.
        bool CurrentGone() const { return current_ == nullptr; }

    private:
        friend class WalkedList;
        void Removed(int at, const T* item) {
            if (item == current_) current_ = nullptr;
            if (forward_ ? at < next_ : at <= next_) --next_;
        }
        void Inserted(int at) {
            if (forward_ ? at < next_ : at <= next_) ++next_;
        }

        WalkedList& list_;
        bool forward_;
        int next_;
        T* current_ = nullptr;
    };

    void Insert(T* item, int key1, int key2) {
        items_.Insert(item, key1, key2);
        const int at = IndexOf(item);
        for (Walk* w : walks_) w->Inserted(at);
    }
    bool Remove(const T* item) {
        const int at = IndexOf(item);
        if (at < 0) return false;
        items_.Remove(item);
        for (Walk* w : walks_) w->Removed(at, item);
        return true;
    }
    bool Contains(const T* item) const { return items_.Contains(item); }
    int Count() const { return items_.Count(); }
    T* operator[](int i) const { return items_[i]; }
    int IndexOf(const T* item) const {
        for (int i = 0; i < items_.Count(); ++i)
            if (items_[i] == item) return i;
        return -1;
    }

private:
    N_SORTED_PLIST<T> items_;
    std::vector<Walk*> walks_;
};

}  // namespace MIVOR::detail
