// The windows side by side in z order, the first on top: one parent's children, or the
// top-level windows. Each window knows its place in its list, so a window leaves it, and its
// neighbours are found, without a search however many siblings it has: a new game destroys and
// makes a board of up to 400 cells. A window that leaves only empties its place; the places
// are closed up once they outnumber the windows, so walks stay over contiguous places.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <vector>

#include "win32/win32_api.h"

namespace subset {

template <typename Node> class SiblingList;

// A window's place in the list it belongs to, if any.
template <typename Node> struct SiblingLinks {
    const SiblingList<Node>* list = nullptr; // the list holding the window; null when none
    size_t index = 0;                        // its place there
};

// Node is the window record: it has `SiblingLinks<Node> siblings` and `HWND handle`. A window
// must leave its list before its record goes away.
template <typename Node> class SiblingList {
  public:
    // Walks the handles in z order.
    class iterator {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = HWND;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = HWND;

        iterator() = default;
        iterator(const SiblingList* list, size_t at) : list_(list), at_(at) {}
        HWND operator*() const { return list_->places_[at_]->handle; }
        iterator& operator++() {
            at_ = list_->filled_after(at_);
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        iterator& operator--() {
            at_ = list_->filled_before(at_);
            return *this;
        }
        iterator operator--(int) {
            iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

      private:
        const SiblingList* list_ = nullptr;
        size_t at_ = 0;
    };

    SiblingList() = default;
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;

    iterator begin() const { return iterator(this, first_filled()); }
    iterator end() const { return iterator(this, places_.size()); }
    std::reverse_iterator<iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<iterator> rend() const { return std::reverse_iterator(begin()); }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    Node* first() const { return empty() ? nullptr : places_[first_filled()]; }
    Node* last() const { return places_.empty() ? nullptr : places_.back(); }

    // A copy of the handles, to walk while windows come and go.
    std::vector<HWND> handles() const {
        std::vector<HWND> copy;
        copy.reserve(size_);
        for (Node* node : places_)
            if (node) copy.push_back(node->handle);
        return copy;
    }

    // Calls visit(node) for every window, in z order; visit must not change the list.
    template <typename Visit> void for_each(Visit visit) const {
        for (Node* node : places_)
            if (node) visit(*node);
    }

    // The first window, in z order, for which found(node) is true, or null; found must not
    // change the list.
    template <typename Found> Node* find_if(Found found) const {
        for (Node* node : places_)
            if (node && found(*node)) return node;
        return nullptr;
    }

    bool contains(const Node& node) const { return node.siblings.list == this; }

    // The window below or above `node` in this list; null at either end, or when it is not here.
    Node* next(const Node& node) const {
        if (!contains(node)) return nullptr;
        const size_t at = filled_after(node.siblings.index);
        return at < places_.size() ? places_[at] : nullptr;
    }
    Node* previous(const Node& node) const {
        if (!contains(node)) return nullptr;
        const size_t at = filled_before(node.siblings.index);
        return at < places_.size() ? places_[at] : nullptr;
    }

    // Adds a window that is in no list: at the bottom, at the top, or just below `above`
    // (at the bottom when `above` is not in this list).
    void push_back(Node& node) { put(places_.size(), node); }
    void push_front(Node& node) { put(0, node); }
    void insert_after(const Node* above, Node& node) {
        put(above && contains(*above) ? above->siblings.index + 1 : places_.size(), node);
    }

    // Takes a window out of this list; nothing when it is not in it.
    void remove(Node& node) {
        if (!contains(node)) return;
        places_[node.siblings.index] = nullptr;
        node.siblings = SiblingLinks<Node>{};
        --size_;
        while (!places_.empty() && places_.back() == nullptr)
            places_.pop_back();
        if (places_.size() > 2 * size_ + 16) close_up();
    }

  private:
    // The first place holding a window at or after `at`, or past the end.
    size_t filled_from(size_t at) const {
        while (at < places_.size() && places_[at] == nullptr)
            ++at;
        return at;
    }
    size_t first_filled() const { return filled_from(0); }
    size_t filled_after(size_t at) const { return filled_from(at + 1); }
    // The last place holding a window before `at` (from the end when `at` is past it), or past
    // the end when there is none.
    size_t filled_before(size_t at) const {
        while (at > 0) {
            if (places_[--at] != nullptr) return at;
        }
        return places_.size();
    }

    void put(size_t at, Node& node) {
        assert(node.siblings.list == nullptr);
        node.siblings.list = this;
        ++size_;
        if (at == places_.size()) {
            node.siblings.index = at;
            places_.push_back(&node);
            return;
        }
        places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), &node);
        number_from(at);
    }

    void close_up() {
        std::erase(places_, nullptr);
        number_from(0);
    }

    void number_from(size_t at) {
        for (; at < places_.size(); ++at)
            if (places_[at]) places_[at]->siblings.index = at;
    }

    std::vector<Node*> places_; // z order; null where a window left
    size_t size_ = 0;           // windows in the list
};

} // namespace subset
