// The toolkit's memory of what it has created: gadget pairs, class names, colour records.
//
// Notes: a lookup compares only the keys of records (the first node of each record; for
// gadget_number_of, the second node of each pair), never a colour or handle stored inside an
// earlier record, so every read, write or removal reaches the record it was meant for.
// Lists record their record size for that (create_registry_list takes it). Unlinked nodes are
// kept for reuse by the same list, and a node that cannot be allocated is not appended (the
// append returns 0). Before the first top-level window creates the lists, lookups find
// nothing and appends store nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Registry keys hold gadget numbers, colours and handles, so they are pointer-sized.
using RegistryKey = intptr_t;

// One node of a list. A record of several fields is a run of consecutive nodes reached from
// its first node through `next`; every node appended as a number keeps it as key and value.
struct RegistryNode {
    RegistryKey key = 0;
    RegistryKey value = 0;
    std::string text;
    RegistryNode* previous = nullptr;
    RegistryNode* next = nullptr;

    // Bookkeeping of the lookup index, not part of the record: the node's place in its
    // record (0 for the first node) and its neighbours among the indexed nodes of one key.
    int place = 0;
    RegistryNode* previous_same_key = nullptr;
    RegistryNode* next_same_key = nullptr;
};

// The indexed nodes that share one key, oldest first.
struct RegistryKeyChain {
    RegistryKey key = 0;
    RegistryNode* oldest = nullptr; // none: the slot is free
    RegistryNode* newest = nullptr;
};

// Key to chain, by open addressing with linear probing in one flat array: lookups touch one
// or two cache lines and appends allocate nothing until the table grows.
class RegistryIndex {
  public:
    RegistryKeyChain* find(RegistryKey key);
    const RegistryKeyChain* find(RegistryKey key) const;
    RegistryKeyChain& find_or_add(RegistryKey key); // a new chain is empty
    void erase(RegistryKeyChain* chain);
    size_t size() const { return used_; }

  private:
    size_t slot_of(RegistryKey key) const;
    void grow();
    std::vector<RegistryKeyChain> slots_;
    size_t used_ = 0;
    int shift_ = 64;
};

// The header of one list. Beside the list itself it keeps an index, so that a lookup finds
// the right record in constant time on average: only the first node of each record counts as
// a record's key, and for pairs the second node is indexed apart (window to gadget number).
// A stored colour or handle in the middle of a record therefore never stops a lookup.
struct RegistryList {
    RegistryNode* first = nullptr;
    RegistryNode* last = nullptr;
    void* current = nullptr; // only gadget_list uses it: the current window

    int record_size = 1;
    size_t node_count = 0;
    // Nodes unlinked from the list, kept for the next appends (chained through `next`), so
    // that building and releasing boards over and over does not go back to the allocator.
    RegistryNode* spare_nodes = nullptr;
    RegistryIndex record_keys;
    RegistryIndex second_keys;
};

// List operations. A null list acts as an empty one and stores nothing.
RegistryList* create_registry_list(int record_size = 1);
RegistryKey registry_append_number(RegistryList* list, RegistryKey number);
RegistryKey registry_append_text(RegistryList* list, const std::string& text);
RegistryNode* registry_find(const RegistryList* list, RegistryKey key);
RegistryNode* registry_find_second(const RegistryList* list, RegistryKey key);
void registry_remove_pair(RegistryList* list, RegistryKey key);
void registry_remove_triple(RegistryList* list, RegistryKey key);

// The three lists, created together by ensure_registry and kept for the whole process:
// every window, gadget, colour and menu operation of the toolkit shares them.
extern RegistryList* gadget_list; // gadget number, window handle
extern RegistryList* class_list;  // class names of top-level windows, keyed 1, 2, 3 ...
extern RegistryList* colour_list; // window handle, background, text colour

void ensure_registry();
int32_t unregister_gadget(RegistryKey gadget);

// Handles and keys convert both ways without loss.
inline RegistryKey key_of(const void* handle) {
    return reinterpret_cast<RegistryKey>(handle);
}
template <typename Handle> Handle handle_of(RegistryKey key) {
    return reinterpret_cast<Handle>(key);
}
