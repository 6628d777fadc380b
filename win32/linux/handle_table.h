// The one design of handle for every object of the subset (windows, menus, accelerator tables
// and GDI objects): each handle holds a slot index, the kind of object and the slot's
// generation, so a stale, invented or wrong-kind value is refused rather than followed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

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
template <typename Object> class HandleTable {
  public:
    static constexpr uint32_t slot_limit = 1u << handle_bits::slot_bits;
    static constexpr size_t reuse_after = 64;

    // Stores the object and returns its handle value, or 0 when the table is full.
    uint32_t insert(HandleKind kind, std::unique_ptr<Object> object) {
        uint32_t slot;
        if (!free_slots_.empty() &&
            (free_slots_.size() > reuse_after || slots_.size() >= slot_limit)) {
            slot = free_slots_.front();
            free_slots_.pop_front();
        } else if (slots_.size() < slot_limit) {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            return 0;
        }
        Slot& entry = slots_[slot];
        entry.generation = entry.generation % handle_bits::generation_limit + 1;
        entry.kind = kind;
        entry.object = std::move(object);
        ++count_;
        return value_of(slot, kind, entry.generation);
    }

    // The object named by a handle value, or null for a stale or invented value.
    Object* find(uint32_t value) const {
        const Slot* entry = slot_of(value);
        return entry == nullptr ? nullptr : entry->object.get();
    }

    // The same, and null too when the object is not of `kind`.
    Object* find(uint32_t value, HandleKind kind) const {
        return kind_of(value) == kind ? find(value) : nullptr;
    }

    // Removes the object; its handle is refused from now on. Returns the object.
    std::unique_ptr<Object> remove(uint32_t value) {
        Slot* entry = const_cast<Slot*>(slot_of(value));
        if (entry == nullptr) return nullptr;
        std::unique_ptr<Object> object = std::move(entry->object);
        free_slots_.push_back(value & handle_bits::slot_mask);
        --count_;
        return object;
    }

    // Calls visit(kind, object) for every live object.
    template <typename Visit> void for_each(Visit visit) {
        for (Slot& entry : slots_)
            if (entry.object) visit(entry.kind, *entry.object);
    }

    size_t size() const { return count_; }

    static HandleKind kind_of(uint32_t value) {
        return static_cast<HandleKind>((value >> handle_bits::kind_shift) & handle_bits::kind_mask);
    }

  private:
    struct Slot {
        uint32_t generation = 0;
        HandleKind kind = HandleKind::window;
        std::unique_ptr<Object> object;
    };

    static uint32_t value_of(uint32_t slot, HandleKind kind, uint32_t generation) {
        return (generation << handle_bits::generation_shift) |
               (static_cast<uint32_t>(kind) << handle_bits::kind_shift) | slot;
    }

    const Slot* slot_of(uint32_t value) const {
        if (value > 0x7FFFFFFFu) return nullptr;
        const uint32_t slot = value & handle_bits::slot_mask;
        if (slot >= slots_.size()) return nullptr;
        const Slot& entry = slots_[slot];
        if (!entry.object || entry.kind != kind_of(value) ||
            entry.generation != value >> handle_bits::generation_shift)
            return nullptr;
        return &entry;
    }

    std::vector<Slot> slots_;
    std::deque<uint32_t> free_slots_; // oldest first
    size_t count_ = 0;
};

} // namespace platform
