// The operation framework shared by pixel transforms and lighting effects: an operation acts inside an
// area of the screen, split into an active region (processed pixel by pixel) and a still region (copied
// unchanged); buffered operations keep a precomputed table read column by column; lists compose members.
//
// Contract with the engines (who calls what and when):
//   1. Rebuild() before every blit through the operation;
//   2. for each column of each active rectangle: GetColumn(x, top, bottom, column, origin); when it
//      answers true, column[y - top] is the result for row y (for transforms relative to `origin`),
//      otherwise the operation's own per-pixel Map is asked.
// Every change that alters the result broadcasts kPixelOpChanged so that the owner redraws.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/Events.h"
#include "common/Geometry.h"
#include "common/Lists.h"

// Broadcast by an operation whose mapping changed (rotate, recalculate, shift, move ...).
inline constexpr int kPixelOpChanged = 0;
// Broadcast by an operation while it is being destroyed, so that lists holding it can let go.
inline constexpr int kPixelOpDestroyed = -1;

// Base of every operation; T is the per-pixel result (CPoint for transforms, int for lighting).
template <class T>
class PIXEL_OP : public LuEvent {
public:
    PIXEL_OP() = default;
    PIXEL_OP(const PIXEL_OP&) = default;
    PIXEL_OP& operator=(const PIXEL_OP&) = default;
    ~PIXEL_OP() override { Broadcast(kPixelOpDestroyed); }

    // Makes the active region the area itself (one rectangle) and clears the dirty mark.
    virtual void Rebuild() {
        active_.Clear();
        if (!area_.IsRectEmpty()) active_.Add(area_);
        dirty_ = false;
    }
    // Fixes (or frees) the operation in place; a fixed operation moves at most once until fixed again.
    virtual void SetFixed(bool fixed) {
        fixed_ = fixed;
        moved_ = false;
    }
    // Offsets the area by (dx, dy); broadcasts kPixelOpChanged unless `quiet`.
    virtual void Move(int dx, int dy, bool quiet = false) {
        if ((dx == 0 && dy == 0) || (fixed_ && moved_)) return;
        area_.Move(dx, dy);
        moved_ = true;
        dirty_ = true;
        if (!quiet) Broadcast(kPixelOpChanged);
    }
    // Precomputed results of column x from row `top` to `bottom` (exclusive); `origin` is what a
    // transform adds to each entry. False (column null) when the operation computes per pixel.
    virtual bool GetColumn(int x, int top, int bottom, const T*& column, CPoint& origin) const {
        (void)x, (void)top, (void)bottom;
        column = nullptr;
        origin = CPoint();
        return false;
    }

    const LuRect& Area() const { return area_; }
    const LuRegion& ActiveRegion() const { return active_; }
    const LuRegion& StillRegion() const { return still_; }
    bool IsDirty() const { return dirty_; }
    bool IsFixed() const { return fixed_; }
    bool IsMoved() const { return moved_; }

protected:
    // Called by the constructors of the concrete operations (the base is virtual, so they set it).
    void SetArea(const LuRect& area) {
        area_ = area;
        dirty_ = true;
    }

    LuRect area_;
    LuRegion active_;
    LuRegion still_;
    bool dirty_ = true;
    bool fixed_ = false;
    bool moved_ = false;
};

// A table of width x height results, one contiguous array per column; shared by reference count.
template <class T>
class PIXEL_OP_BUFFER : public REFS {
public:
    PIXEL_OP_BUFFER(int width, int height, const T& fill = T())
        : width_(width > 0 && height > 0 ? width : 0),
          height_(width > 0 && height > 0 ? height : 0),
          cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    T* Column(int x) { return cells_.data() + static_cast<size_t>(x) * static_cast<size_t>(height_); }
    const T* Column(int x) const { return cells_.data() + static_cast<size_t>(x) * static_cast<size_t>(height_); }
    T& At(int x, int y) { return Column(x)[y]; }
    const T& At(int x, int y) const { return Column(x)[y]; }

private:
    int width_;
    int height_;
    std::vector<T> cells_;
};

// An operation whose results come from a shared table laid over its area (table (0, 0) = area's top-left).
template <class T>
class BUFFERED_PIXEL_OP : public virtual PIXEL_OP<T> {
public:
    bool GetColumn(int x, int top, int bottom, const T*& column, CPoint& origin) const override {
        column = nullptr;
        origin = CPoint();
        const LuRect& a = this->area_;
        if (!buffer_ || x < a.left || x >= a.right || top < a.top || bottom > a.bottom || top > bottom) return false;
        const int cx = x - a.left;
        // The area may outgrow the table only through a shared table of another size: refuse then.
        if (cx >= buffer_->Width() || bottom - a.top > buffer_->Height()) return false;
        column = buffer_->Column(cx) + (top - a.top);
        origin = CPoint(a.left, a.top);
        return true;
    }

    const PIXEL_OP_BUFFER<T>* Buffer() const { return buffer_.get(); }

protected:
    AUTO_PTR<PIXEL_OP_BUFFER<T>> buffer_;
};

// An ordered list of member operations of kind M (a class deriving virtually from PIXEL_OP<T>). The list
// does not own its members; a member that is destroyed while listed is dropped from the list.
template <class T, class M>
class PIXEL_OP_LIST : public virtual PIXEL_OP<T> {
public:
    PIXEL_OP_LIST() { members_.reserve(20); }
    PIXEL_OP_LIST(const PIXEL_OP_LIST&) = delete;
    PIXEL_OP_LIST& operator=(const PIXEL_OP_LIST&) = delete;
    ~PIXEL_OP_LIST() override {
        for (const Member& m : members_) m.op->Unsubscribe(this);
    }

    int Count() const { return static_cast<int>(members_.size()); }
    M* operator[](int i) const { return members_[static_cast<size_t>(i)].member; }
    bool Contains(const M* m) const { return IndexOf(m) >= 0; }
    bool IsDisjoint() const { return disjoint_; }

    // Appends a member (null and members already listed are refused); marks the list dirty.
    bool Add(M* m) { return Insert(Count(), m); }
    bool Insert(int index, M* m) {
        if (!m || Contains(m) || index < 0 || index > Count()) return false;
        Member entry{m, static_cast<PIXEL_OP<T>*>(m)};
        if (entry.op == static_cast<PIXEL_OP<T>*>(this)) return false;
        members_.insert(members_.begin() + index, entry);
        entry.op->Subscribe(this);
        Changed();
        return true;
    }
    bool Remove(M* m) {
        const int i = IndexOf(m);
        if (i < 0) return false;
        PIXEL_OP<T>* op = members_[static_cast<size_t>(i)].op;
        members_.erase(members_.begin() + i);
        op->Unsubscribe(this);
        Changed();
        return true;
    }
    void Clear() {
        for (const Member& m : members_) m.op->Unsubscribe(this);
        members_.clear();
        Changed();
    }

    // Only when dirty: rebuilds every member, then the list's area (the members' bounding box), its
    // active region (the members' active rectangles in order), its still region (area minus those) and
    // the disjoint flag (false as soon as two active rectangles overlap).
    void Rebuild() override {
        if (!this->dirty_) return;
        this->active_.Clear();
        this->still_.Clear();
        disjoint_ = true;
        if (members_.empty()) {
            this->area_.SetRectEmpty();
            this->dirty_ = false;
            return;
        }
        LuRect box(10000, 10000, -10000, -10000);
        for (const Member& m : members_) {
            m.op->Rebuild();
            const LuRect& a = m.op->Area();
            box.left = std::min(box.left, a.left);
            box.top = std::min(box.top, a.top);
            box.right = std::max(box.right, a.right);
            box.bottom = std::max(box.bottom, a.bottom);
        }
        this->area_ = box;
        if (!box.IsRectEmpty()) this->still_.Add(box);
        for (const Member& m : members_) {
            for (const LuRect& r : m.op->ActiveRegion()) {
                this->still_.Subtract(r);
                if (this->active_.Intersects(r)) disjoint_ = false;
                this->active_.Add(r);
            }
        }
        this->dirty_ = false;
    }

    // Moves the list's area and every member (quietly), then broadcasts unless `quiet`.
    void Move(int dx, int dy, bool quiet = false) override {
        if (dx == 0 && dy == 0) return;
        this->dirty_ = true;
        this->area_.Move(dx, dy);
        for (const Member& m : members_) m.op->Move(dx, dy, true);
        if (!quiet) this->Broadcast(kPixelOpChanged);
    }

    // A column only from disjoint, rebuilt lists: the first member that has one.
    bool GetColumn(int x, int top, int bottom, const T*& column, CPoint& origin) const override {
        column = nullptr;
        origin = CPoint();
        if (this->dirty_ || !disjoint_) return false;
        for (const Member& m : members_) {
            if (m.op->GetColumn(x, top, bottom, column, origin)) return true;
        }
        return false;
    }

protected:
    struct Member {
        M* member;
        PIXEL_OP<T>* op;  // taken when listed: a dying member cannot be converted any more
    };

    void OnNotify(LuEvent* sender, int message) override {
        if (message == kPixelOpDestroyed) {
            // The sender is being destroyed: compare addresses only, never call into it.
            for (size_t i = 0; i < members_.size(); ++i) {
                if (static_cast<LuEvent*>(members_[i].op) == sender) {
                    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
                    Changed();
                    return;
                }
            }
            return;
        }
        this->dirty_ = true;
        this->Broadcast(message);
    }

    // Painting bookkeeping of the lists: members are told at most once per pass, and only when they
    // overlap (a disjoint list is painted through its members' columns).
    template <class F>
    void ForwardPaint(bool begin, F&& call) {
        if (begin == painting_) return;
        painting_ = begin;
        if (disjoint_ && !this->dirty_) return;
        for (const Member& m : members_) call(m.member);
    }

    int IndexOf(const M* m) const {
        for (size_t i = 0; i < members_.size(); ++i)
            if (members_[i].member == m) return static_cast<int>(i);
        return -1;
    }
    void Changed() {
        this->dirty_ = true;
        this->Broadcast(kPixelOpChanged);
    }

    std::vector<Member> members_;
    bool disjoint_ = true;
    bool painting_ = false;
};
