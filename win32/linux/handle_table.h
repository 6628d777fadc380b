// A table of objects named by handles that stay detectable after the object is gone: each
// handle holds a slot index and the slot's generation, so a stale or invented value is refused.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

// Handle values fit in 31 bits (the program keeps handles in 32-bit integers) and are never
// small numbers: bits 0-13 the slot, bit 14 set, bits 16-30 the generation (1 to 0x7FFF).
template <typename Object>
class HandleTable {
public:
    static constexpr uint32_t slot_limit = 0x4000;

    // Stores the object and returns its handle value, or 0 when the table is full.
    uint32_t insert(std::unique_ptr<Object> object) {
        uint32_t slot;
        if (!free_slots_.empty() && (free_slots_.size() > 64 || slots_.size() >= slot_limit)) {
            slot = free_slots_.front();
            free_slots_.pop_front();
        } else if (slots_.size() < slot_limit) {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            return 0;
        }
        Slot& entry = slots_[slot];
        entry.generation = entry.generation % 0x7FFF + 1;
        entry.object = std::move(object);
        ++count_;
        return value_of(slot, entry.generation);
    }

    // The object named by a handle value, or null for a stale or invented value.
    Object* find(uint32_t value) const {
        if ((value & 0x4000u) == 0 || (value & 0x8000u) != 0 || value > 0x7FFFFFFFu) return nullptr;
        uint32_t slot = value & 0x3FFFu;
        uint32_t generation = value >> 16;
        if (slot >= slots_.size()) return nullptr;
        const Slot& entry = slots_[slot];
        if (entry.generation != generation || !entry.object) return nullptr;
        return entry.object.get();
    }

    // Removes the object; its handle is refused from now on. Returns the object.
    std::unique_ptr<Object> remove(uint32_t value) {
        if (find(value) == nullptr) return nullptr;
        uint32_t slot = value & 0x3FFFu;
        std::unique_ptr<Object> object = std::move(slots_[slot].object);
        free_slots_.push_back(slot);
        --count_;
        return object;
    }

    size_t size() const { return count_; }

private:
    static uint32_t value_of(uint32_t slot, uint32_t generation) {
        return (generation << 16) | 0x4000u | slot;
    }
    struct Slot {
        uint32_t generation = 0;
        std::unique_ptr<Object> object;
    };
    std::vector<Slot> slots_;
    // Freed slots are reused oldest first, so a stale handle stays refused for long.
    std::deque<uint32_t> free_slots_;
    size_t count_ = 0;
};

} // namespace platform
