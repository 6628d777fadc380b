// The registry's lists, their lookup index and the toolkit operations on them.
#include "toolkit/registry.h"

#include <bit>
#include <new>
#include <utility>

// Each list stays null until ensure_registry runs, and every registry function treats a null list
// as empty.
RegistryList* gadget_list = nullptr;
RegistryList* class_list = nullptr;
RegistryList* colour_list = nullptr;

// shift_ keeps the top bits of the product, as many as the table's size needs: with 16 slots
// shift_ is 60, so the slot is in the range 0 to 15.
size_t RegistryIndex::slot_of(RegistryKey key) const {
    // Fibonacci hashing: runs of numbers and aligned handles spread evenly over the table,
    // so linear probing meets no long clusters.
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
}

// An empty table answers at once. Otherwise the probe stops at the first free slot, and the table
// is at most half full, so one always exists and the loop ends.
const RegistryKeyChain* RegistryIndex::find(RegistryKey key) const {
    if (used_ == 0) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = slot_of(key);; slot = (slot + 1) & mask) {
        const RegistryKeyChain& chain = slots_[slot];
        if (chain.oldest == nullptr) return nullptr;
        if (chain.key == key) return &chain;
    }
}

RegistryKeyChain* RegistryIndex::find(RegistryKey key) {
    return const_cast<RegistryKeyChain*>(std::as_const(*this).find(key));
}

void RegistryIndex::grow() {
    // Chains are copied into the new slots; only the chains point at nodes, never the other way
    // round, so no node needs updating.
    std::vector<RegistryKeyChain> old = std::move(slots_);
    const size_t capacity = old.empty() ? 16 : old.size() * 2;
    slots_.assign(capacity, RegistryKeyChain{});
    // The capacity is a power of two, so its trailing zeros are its base-two logarithm: 32 slots
    // give 5, so shift_ is 59.
    shift_ = 64 - std::countr_zero(capacity);
    const size_t mask = capacity - 1;
    for (const RegistryKeyChain& chain : old) {
        if (chain.oldest == nullptr) continue;
        size_t slot = slot_of(chain.key);
        while (slots_[slot].oldest != nullptr)
            slot = (slot + 1) & mask;
        slots_[slot] = chain;
    }
}

RegistryKeyChain& RegistryIndex::find_or_add(RegistryKey key) {
    if (RegistryKeyChain* chain = find(key); chain != nullptr) return *chain;
    // An empty table grows to 16 slots here. With 16 slots the ninth key finds used_ at 8, (8 + 1)
    // * 2 = 18 > 16, so the table doubles first.
    if ((used_ + 1) * 2 > slots_.size()) grow(); // at most half full
    const size_t mask = slots_.size() - 1;
    size_t slot = slot_of(key);
    while (slots_[slot].oldest != nullptr)
        slot = (slot + 1) & mask;
    // The new chain's oldest stays null, so the slot still looks free to probes until the caller
    // fills it; index_node does so before any other probe.
    ++used_;
    slots_[slot].key = key;
    return slots_[slot];
}

// `chain` must point into slots_, as a chain returned by find does.
void RegistryIndex::erase(RegistryKeyChain* chain) {
    // Backward-shift deletion keeps every probe sequence unbroken without tombstones.
    const size_t mask = slots_.size() - 1;
    size_t hole = static_cast<size_t>(chain - slots_.data());
    slots_[hole] = RegistryKeyChain{};
    --used_;
    for (size_t slot = (hole + 1) & mask; slots_[slot].oldest != nullptr;
         slot = (slot + 1) & mask) {
        const size_t home = slot_of(slots_[slot].key);
        // Move the entry into the hole unless its home lies cyclically in (hole, slot].
        const bool stays =
            hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
        if (stays) continue;
        slots_[hole] = slots_[slot];
        slots_[slot] = RegistryKeyChain{};
        hole = slot;
    }
}

namespace {

// Which index a node belongs to, if any: the first node of every record, and the second
// node of every pair.
RegistryIndex* index_of(RegistryList& list, const RegistryNode& node) {
    if (node.place == 0) return &list.record_keys;
    if (node.place == 1 && list.record_size == 2) return &list.second_keys;
    return nullptr;
}

// The node joins its key's chain at the newest end, so chain.oldest is the first node still
// indexed under that key.
void index_node(RegistryList& list, RegistryNode& node) {
    RegistryIndex* index = index_of(list, node);
    if (index == nullptr) return;
    RegistryKeyChain& chain = index->find_or_add(node.key);
    node.previous_same_key = chain.newest;
    if (chain.newest != nullptr) {
        chain.newest->next_same_key = &node;
    } else {
        chain.oldest = &node;
    }
    chain.newest = &node;
}

void unindex_node(RegistryList& list, RegistryNode& node) {
    RegistryIndex* index = index_of(list, node);
    if (index == nullptr) return;
    RegistryKeyChain* chain = index->find(node.key);
    if (chain == nullptr) return;
    if (node.previous_same_key != nullptr) {
        node.previous_same_key->next_same_key = node.next_same_key;
    } else {
        chain->oldest = node.next_same_key;
    }
    if (node.next_same_key != nullptr) {
        node.next_same_key->previous_same_key = node.previous_same_key;
    } else {
        chain->newest = node.previous_same_key;
    }
    // When the chain's last node is gone, the key leaves the index so that lookups stop at its
    // slot.
    if (chain->oldest == nullptr) index->erase(chain);
}

RegistryNode* append_node(RegistryList& list, RegistryKey key, RegistryKey value,
                          const std::string& text) {
    // A reused node is reset first, so no pointers or place from its last use remain.
    RegistryNode* node = list.spare_nodes;
    if (node != nullptr) {
        list.spare_nodes = node->next;
        *node = RegistryNode{};
    } else {
        node = new (std::nothrow) RegistryNode;
        if (node == nullptr) return nullptr;
    }
    node->key = key;
    node->value = value;
    node->text = text;
    // The place counts nodes across the whole list: with record_size 3 and 7 nodes already, the
    // new node has place 1.
    node->place = static_cast<int>(list.node_count % static_cast<size_t>(list.record_size));
    if (list.first == nullptr) {
        list.first = node;
    } else {
        list.last->next = node;
        node->previous = list.last;
    }
    list.last = node;
    ++list.node_count;
    index_node(list, *node);
    return node;
}

// Unlinks the record found for the key: its first node and the `count - 1` nodes after it
// (fewer if the list ends sooner).
void remove_run(RegistryList* list, RegistryKey key, int count) {
    // Only the oldest record with this key is removed; later records with the same key stay.
    RegistryNode* first = registry_find(list, key);
    if (first == nullptr) return;
    RegistryNode* end = first;
    for (int step = 1; step < count && end->next != nullptr; ++step)
        end = end->next;

    if (first->previous == nullptr) {
        list->first = end->next;
    } else {
        first->previous->next = end->next;
    }
    if (end->next == nullptr) {
        list->last = first->previous;
    } else {
        end->next->previous = first->previous;
    }
    RegistryNode* node = first;
    const RegistryNode* stop = end->next;
    while (node != stop) {
        RegistryNode* following = node->next;
        unindex_node(*list, *node);
        --list->node_count;
        // The text's memory is released now rather than kept with the spare node.
        node->text.clear();
        node->text.shrink_to_fit();
        node->previous = nullptr;
        node->next = list->spare_nodes;
        list->spare_nodes = node;
        node = following;
    }
}

} // namespace

// record_size is at least 1, so the modulo in append_node never divides by zero.
RegistryList* create_registry_list(int record_size) {
    auto* list = new RegistryList;
    list->record_size = record_size < 1 ? 1 : record_size;
    return list;
}

RegistryKey registry_append_number(RegistryList* list, RegistryKey number) {
    if (list == nullptr) return 0;
    return append_node(*list, number, number, std::string()) != nullptr ? number : 0;
}

RegistryKey registry_append_text(RegistryList* list, const std::string& text) {
    if (list == nullptr) return 0;
    // Sequence numbers continue from the last node, not from a count of nodes.
    const RegistryKey key = list->last == nullptr ? 1 : list->last->key + 1;
    return append_node(*list, key, 0, text) != nullptr ? key : 0;
}

RegistryNode* registry_find(const RegistryList* list, RegistryKey key) {
    if (list == nullptr) return nullptr;
    const RegistryKeyChain* chain = list->record_keys.find(key);
    // Only first nodes of records are searched, and the oldest one with the key wins.
    return chain == nullptr ? nullptr : chain->oldest;
}

RegistryNode* registry_find_second(const RegistryList* list, RegistryKey key) {
    if (list == nullptr) return nullptr;
    const RegistryKeyChain* chain = list->second_keys.find(key);
    return chain == nullptr ? nullptr : chain->oldest;
}

void registry_remove_pair(RegistryList* list, RegistryKey key) {
    remove_run(list, key, 2);
}

void registry_remove_triple(RegistryList* list, RegistryKey key) {
    remove_run(list, key, 3);
}

// A later call does nothing, so the lists and their contents stay in place.
void ensure_registry() {
    // The lists are created once, in this order, and never freed.
    static bool registry_exists = false;
    if (registry_exists) return;
    gadget_list = create_registry_list(2);
    class_list = create_registry_list(1);
    colour_list = create_registry_list(3);
    registry_exists = true;
}

// This always returns 1, whether or not the gadget was registered.
int32_t unregister_gadget(RegistryKey gadget) {
    registry_remove_pair(gadget_list, gadget);
    return 1;
}
