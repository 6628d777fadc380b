// The one design of handle for every object of the subset (windows, menus, accelerator tables
// and GDI objects): each handle holds a slot index, the kind of object and the slot's
// generation, so a stale, invented or wrong-kind value is refused rather than followed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace subset {

// What a handle names. A handle of one kind is never taken for an object of another.
enum class HandleKind : uint32_t {
    window = 1,
    menu = 2,
    accelerator = 3,
    brush = 4,
    font = 5,
    device_context = 6,
};

// Handle values fit in 31 bits (the program keeps handles in 32-bit integers, and Windows
// sign-extends them) and are never small numbers: bits 0-13 the slot, bits 14-16 the kind
// (never 0), bits 17-30 the generation (1 to 0x3FFF).
namespace handle_bits {
constexpr uint32_t slot_bits = 14;
constexpr uint32_t kind_bits = 3;
constexpr uint32_t generation_bits = 14;
constexpr uint32_t kind_shift = slot_bits;
constexpr uint32_t generation_shift = slot_bits + kind_bits;
constexpr uint32_t slot_mask = (1u << slot_bits) - 1;
constexpr uint32_t kind_mask = (1u << kind_bits) - 1;
constexpr uint32_t generation_limit = (1u << generation_bits) - 1;
static_assert(generation_shift + generation_bits == 31, "handle values use 31 bits");
} // namespace handle_bits

// The 32-bit value of a handle, or 0 for one that cannot have come from a table.
inline uint32_t handle_value(const void* handle) {
    const auto value = reinterpret_cast<uintptr_t>(handle);
    return value > 0x7FFFFFFFu ? 0 : static_cast<uint32_t>(value);
}

// Freed slots are reused oldest first, and only once more than `reuse_after` are free (or the
// table is full), so a slot comes back only after many other objects have been made and freed;
// with the generation counting to 0x3FFF, a stale value stays refused for a very long time.
//
// Every lookup of a window, menu or GDI object comes here, so a lookup is one comparison: each
// slot keeps the whole handle of its object (0 when free), and the slots number a power of
// two, so that any value picks a slot by its low bits, and only the handle of the object in
// that slot is equal to it, whatever its kind, generation or bits above 31.
template <typename Object> class HandleTable {
  public:
    static constexpr uint32_t slot_limit = 1u << handle_bits::slot_bits;
    static constexpr size_t reuse_after = 64;
    static constexpr size_t first_slot_count = 64;

    HandleTable() : slots_(first_slot_count) {}

    // Stores the object and returns its handle value, or 0 when the table is full.
    uint32_t insert(HandleKind kind, std::unique_ptr<Object> object) {
        uint32_t slot;
        if (!free_slots_.empty() && (free_slots_.size() > reuse_after || used_ >= slot_limit)) {
            slot = free_slots_.front();
            free_slots_.pop_front();
        } else if (used_ < slot_limit) {
            if (used_ == slots_.size()) slots_.resize(slots_.size() * 2);
            slot = used_++;
        } else {
            return 0;
        }
        Slot& entry = slots_[slot];
        entry.generation = entry.generation % handle_bits::generation_limit + 1;
        entry.value = value_of(slot, kind, entry.generation);
        entry.object = std::move(object);
        ++count_;
        return entry.value;
    }

    // The object named by a handle, or null for a stale or invented one.
    Object* find(const void* handle) const {
        return find_value(reinterpret_cast<uintptr_t>(handle));
    }
    Object* find(uint32_t value) const { return find_value(value); }

    // The same, and null too when the object is not of `kind`.
    Object* find(uint32_t value, HandleKind kind) const {
        return kind_of(value) == kind ? find(value) : nullptr;
    }

    // Removes the object; its handle is refused from now on. Returns the object.
    std::unique_ptr<Object> remove(uint32_t value) {
        if (find(value) == nullptr) return nullptr;
        Slot& entry = slots_[value & (slots_.size() - 1)];
        std::unique_ptr<Object> object = std::move(entry.object);
        entry.value = 0;
        free_slots_.push_back(value & handle_bits::slot_mask);
        --count_;
        return object;
    }

    // Calls visit(kind, object) for every live object.
    template <typename Visit> void for_each(Visit visit) {
        for (Slot& entry : slots_)
            if (entry.object) visit(kind_of(entry.value), *entry.object);
    }

    size_t size() const { return count_; }

    static HandleKind kind_of(uint32_t value) {
        return static_cast<HandleKind>((value >> handle_bits::kind_shift) & handle_bits::kind_mask);
    }

  private:
    struct Slot {
        uint32_t generation = 0;
        uint32_t value = 0; // the handle of the object in the slot; 0 when it is free
        std::unique_ptr<Object> object;
    };

    Object* find_value(uintptr_t value) const {
        const Slot& entry = slots_[value & (slots_.size() - 1)];
        return entry.value == value ? entry.object.get() : nullptr;
    }

    static uint32_t value_of(uint32_t slot, HandleKind kind, uint32_t generation) {
        return (generation << handle_bits::generation_shift) |
               (static_cast<uint32_t>(kind) << handle_bits::kind_shift) | slot;
    }

    std::vector<Slot> slots_;         // a power of two of them
    uint32_t used_ = 0;               // slots_[used_] and beyond have never held an object
    std::deque<uint32_t> free_slots_; // oldest first
    size_t count_ = 0;
};

} // namespace subset
