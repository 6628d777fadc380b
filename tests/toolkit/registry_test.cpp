// The registry's lists: order of records, lookups that always reach the right record,
// removals at the ends and in the middle, and the toolkit's lookups by number and by window.
#include "toolkit/gadget_windows.h"
#include "toolkit/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Walks only the next links from first, so the keys come out in list order; every check below uses
// it as the expected view of a list.
std::vector<RegistryKey> keys_of(const RegistryList* list) {
    std::vector<RegistryKey> keys;
    for (const RegistryNode* node = list->first; node != nullptr; node = node->next) {
        keys.push_back(node->key);
    }
    return keys;
}

// Walking backwards must meet the same nodes as walking forwards.
void expect_links_consistent(const RegistryList* list) {
    // Inserting each key at the front while walking back from last rebuilds forward order, so a
    // broken previous link shows up as a mismatch with keys_of.
    std::vector<RegistryKey> backwards;
    for (const RegistryNode* node = list->last; node != nullptr; node = node->previous) {
        backwards.insert(backwards.begin(), node->key);
    }
    EXPECT_EQ(backwards, keys_of(list));
    // An empty list must have both ends null, and a non-empty one must end in null in both
    // directions.
    EXPECT_EQ(list->first == nullptr, list->last == nullptr);
    if (list->first != nullptr) {
        EXPECT_EQ(list->first->previous, nullptr);
        EXPECT_EQ(list->last->next, nullptr);
    }
}

// Lists live as long as the process, as the toolkit's own do; keeping them reachable says so.
RegistryList* new_list(int record_size = 1) {
    static auto* lists = new std::vector<RegistryList*>;
    lists->push_back(create_registry_list(record_size));
    return lists->back();
}

// Builds an HWND from a plain key with handle_of, so returned windows can be compared with the
// numbers stored in the lists.
HWND window(RegistryKey value) {
    return handle_of<HWND>(value);
}

TEST(RegistryList, NumbersAreKeyAndValueAndGoAtTheEnd) {
    RegistryList* list = new_list(2);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->current, nullptr);
    // Each appended number is expected to be both its node's key and its returned value, with an
    // empty text.
    EXPECT_EQ(registry_append_number(list, 7), 7);
    EXPECT_EQ(registry_append_number(list, 300), 300);
    EXPECT_EQ(keys_of(list), (std::vector<RegistryKey>{7, 300}));
    EXPECT_EQ(list->last->value, 300);
    EXPECT_EQ(list->last->text, "");
    expect_links_consistent(list);
}

TEST(RegistryList, TextsAreNumberedOnFromTheLastKey) {
    RegistryList* list = new_list();
    // Text records take the key one past the last key: 1 and 2 here, then 41 after the number 40,
    // so the key 3 is never used.
    EXPECT_EQ(registry_append_text(list, "first"), 1);
    EXPECT_EQ(registry_append_text(list, "second"), 2);
    EXPECT_EQ(registry_find(list, 2)->text, "second");
    EXPECT_EQ(registry_find(list, 2)->value, 0);
    EXPECT_EQ(registry_append_number(list, 40), 40);
    EXPECT_EQ(registry_append_text(list, "after a number"), 41);
    EXPECT_EQ(registry_find(list, 1)->text, "first");
    EXPECT_EQ(registry_find(list, 3), nullptr);
}

TEST(RegistryList, OlderRecordWinsWhenKeysRepeat) {
    RegistryList* list = new_list(2);
    // Two pairs share the key 5, (5,100) and then (5,200); the lookup and each removal are
    // expected to take the older pair first.
    registry_append_number(list, 5);
    registry_append_number(list, 100);
    registry_append_number(list, 5);
    registry_append_number(list, 200);
    EXPECT_EQ(registry_find(list, 5)->next->value, 100);
    registry_remove_pair(list, 5);
    EXPECT_EQ(registry_find(list, 5)->next->value, 200);
    registry_remove_pair(list, 5);
    EXPECT_EQ(registry_find(list, 5), nullptr);
    EXPECT_EQ(list->first, nullptr);
}

// Removing a record at the start, in the middle, at the end or alone, from lists of pairs and
// of triples, leaves the other records in order and findable.
struct RemovalCase {
    const char* name;
    int record_size;
    int records;
    RegistryKey removed; // record keys are 10, 20, 30 ...
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RegistryRemoval : public testing::TestWithParam<RemovalCase> {};

TEST_P(RegistryRemoval, LeavesTheOtherRecordsIntactAndFindable) {
    const RemovalCase& c = GetParam();
    RegistryList* list = new_list(c.record_size);
    // Each record starts with the key record*10 and its other fields follow as +1 and +2, so three
    // triples give 10,11,12,20,21,22,30,31,32.
    for (int record = 1; record <= c.records; ++record) {
        registry_append_number(list, record * 10);
        for (int field = 1; field < c.record_size; ++field) {
            registry_append_number(list, record * 10 + field);
        }
    }
    // Size 2 uses the pair removal, and any other size uses the triple removal.
    if (c.record_size == 2) {
        registry_remove_pair(list, c.removed);
    } else {
        registry_remove_triple(list, c.removed);
    }
    // Expected keys skip the whole removed record: MiddlePair leaves 10,11,30,31, while
    // MissingKey's 25 starts no record, so all six keys stay.
    std::vector<RegistryKey> expected;
    for (int record = 1; record <= c.records; ++record) {
        if (record * 10 == c.removed) continue;
        for (int field = 0; field < c.record_size; ++field) {
            expected.push_back(record * 10 + field);
        }
    }
    EXPECT_EQ(keys_of(list), expected);
    expect_links_consistent(list);
    EXPECT_EQ(registry_find(list, c.removed), nullptr);
    // The count must drop by whole records; MiddleTriple goes from 9 nodes to 6.
    EXPECT_EQ(list->node_count, expected.size());
    for (int record = 1; record <= c.records; ++record) {
        if (record * 10 == c.removed) continue;
        const RegistryNode* found = registry_find(list, record * 10);
        ASSERT_NE(found, nullptr);
        // The found node must be a record's start, followed by its +1 field.
        EXPECT_EQ(found->next->key, record * 10 + 1);
    }
    // The list goes on working after the removal.
    registry_append_number(list, 990);
    EXPECT_EQ(list->last->key, 990);
    expect_links_consistent(list);
}

// The name generator turns each case's name into the test's suffix, such as MiddlePair.
INSTANTIATE_TEST_SUITE_P(
    Records, RegistryRemoval,
    testing::Values(RemovalCase{"FirstPair", 2, 3, 10}, RemovalCase{"MiddlePair", 2, 3, 20},
                    RemovalCase{"LastPair", 2, 3, 30}, RemovalCase{"OnlyPair", 2, 1, 10},
                    RemovalCase{"FirstTriple", 3, 3, 10}, RemovalCase{"MiddleTriple", 3, 3, 20},
                    RemovalCase{"LastTriple", 3, 3, 30}, RemovalCase{"OnlyTriple", 3, 1, 10},
                    RemovalCase{"MissingKey", 2, 3, 25}),
    [](const testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

// Thousands of appends and removals with repeated keys, checked against a plain model: the
// index must give the same answers as a walk over whole records would.
TEST(RegistryList, IndexAgreesWithAWalkOverRecords) {
    RegistryList* list = new_list(2);
    std::vector<std::pair<RegistryKey, RegistryKey>> model; // (number, handle) in list order
    // A fixed seed and a linear congruential step give every run the same sequence; shifting off
    // the low 8 bits before reducing into range uses the higher bits.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<RegistryKey>((seed >> 8) % range);
    };
    for (int step = 0; step < 20000; ++step) {
        const RegistryKey number = next(300);
        // Two outcomes in three append a pair; the rest remove the oldest pair with a random
        // number, which may be absent.
        if (next(3) != 0) {
            // Handles start at 0x10000 and are spaced by 16, above every number below 300, so no
            // handle equals a number; the same handle may repeat.
            const RegistryKey handle = 0x10000 + next(500) * 16;
            registry_append_number(list, number);
            registry_append_number(list, handle);
            model.emplace_back(number, handle);
        } else {
            registry_remove_pair(list, number);
            // The model erases only the first pair with that number, matching the
            // older-record-first rule.
            for (auto at = model.begin(); at != model.end(); ++at) {
                if (at->first == number) {
                    model.erase(at);
                    break;
                }
            }
        }
        // The full comparison runs on steps 0, 97, 194 and so on, 207 times in all.
        if (step % 97 != 0) continue;
        // Every possible number is looked up and compared with the first model pair that holds it,
        // including that pair's handle.
        for (RegistryKey key = 0; key < 300; ++key) {
            const RegistryNode* found = registry_find(list, key);
            auto expected = std::find_if(model.begin(), model.end(),
                                         [key](const auto& pair) { return pair.first == key; });
            ASSERT_EQ(found != nullptr, expected != model.end()) << "step " << step;
            if (found != nullptr) {
                ASSERT_EQ(found->next->value, expected->second);
            }
        }
        // Every possible handle is looked up by the record's second node; the record found must
        // carry the number of the first model pair with that handle.
        for (RegistryKey handle = 0x10000; handle < 0x10000 + 500 * 16; handle += 16) {
            const RegistryNode* found = registry_find_second(list, handle);
            auto expected = std::find_if(model.begin(), model.end(), [handle](const auto& pair) {
                return pair.second == handle;
            });
            ASSERT_EQ(found != nullptr, expected != model.end()) << "step " << step;
            if (found != nullptr) {
                ASSERT_EQ(found->previous->value, expected->first);
            }
        }
    }
    ASSERT_EQ(list->node_count, model.size() * 2);
}

// A null list is expected to behave as an empty one: lookups give null, appends return 0 and
// removals do nothing.
TEST(RegistryList, NullListActsEmpty) {
    EXPECT_EQ(registry_find(nullptr, 1), nullptr);
    EXPECT_EQ(registry_append_number(nullptr, 3), 0);
    EXPECT_EQ(registry_append_text(nullptr, "x"), 0);
    registry_remove_pair(nullptr, 3);
    registry_remove_triple(nullptr, 3);
}

class Registry : public testing::Test {
  protected:
    // Each test starts with ensure_registry, so the global lists exist before any window is
    // opened.
    void SetUp() override { ensure_registry(); }
    // Stores a gadget as a two-node record, number then window handle, which is the layout the
    // lookups below rely on.
    static void add_gadget(RegistryKey number, RegistryKey handle) {
        registry_append_number(gadget_list, number);
        registry_append_number(gadget_list, handle);
    }
};

TEST_F(Registry, EnsureCreatesTheListsOnce) {
    RegistryList* gadgets = gadget_list;
    // One record is put in class_list before ensure_registry is called again, which shows that the
    // second call keeps the existing lists instead of making empty ones.
    registry_append_number(class_list, 1);
    ensure_registry();
    EXPECT_EQ(gadget_list, gadgets);
    EXPECT_EQ(class_list->node_count, 1u);
    EXPECT_NE(colour_list, nullptr);
}

TEST_F(Registry, CurrentWindowIsKeptInTheGadgetList) {
    EXPECT_EQ(current_window(), nullptr);
    // set_current_window returns 1 and keeps the window in gadget_list's current field.
    EXPECT_EQ(set_current_window(window(0x1234)), 1);
    EXPECT_EQ(current_window(), window(0x1234));
    EXPECT_EQ(gadget_list->current, static_cast<void*>(window(0x1234)));
}

TEST_F(Registry, NumbersAndWindowsResolveBothWays) {
    add_gadget(1, 0x5000);
    add_gadget(2, 0x5008);
    EXPECT_EQ(gadget_handle(2), window(0x5008));
    EXPECT_EQ(gadget_number_of(window(0x5000)), 1);
    // 0x5000 is stored as a handle, so looking it up as a gadget number must fail, just as the
    // absent numbers 0 and 3 do.
    const struct { RegistryKey gadget; } unknown_numbers[] = {{0}, {3}, {0x5000}};
    for (const auto& c : unknown_numbers) {
        EXPECT_EQ(gadget_handle(c.gadget), nullptr) << c.gadget;
    }
    EXPECT_EQ(gadget_number_of(window(0x6000)), 0);
    EXPECT_EQ(gadget_number_of(window(1)), 0) << "a gadget number is not a window";
    // Unregistering gadget 1 removes its lookup in both directions and leaves gadget 2 intact.
    unregister_gadget(1);
    EXPECT_EQ(gadget_handle(1), nullptr);
    EXPECT_EQ(gadget_number_of(window(0x5000)), 0);
    EXPECT_EQ(gadget_handle(2), window(0x5008));
}

// A gadget whose number equals a handle stored in an earlier pair is still found by its own
// pair, and the window of a gadget whose number equals a handle is found by its number.
TEST_F(Registry, LookupsNeverStopInsideAnEarlierRecord) {
    // The first pair's handle 77 equals the second gadget's number, so a lookup that matched any
    // node would stop inside the pair (1,77).
    add_gadget(1, 77);
    add_gadget(77, 0x7000);
    EXPECT_EQ(gadget_handle(77), window(0x7000));
    EXPECT_EQ(gadget_number_of(window(77)), 1);
    // Removing gadget 77 must take the pair that starts with 77, which leaves the keys 1 and 77
    // from the first pair.
    unregister_gadget(77);
    EXPECT_EQ(keys_of(gadget_list), (std::vector<RegistryKey>{1, 77}));
    EXPECT_EQ(gadget_handle(1), window(77));
}

// Colour 0 is in the third node of nearly every colour record, and the window handle of a
// missing gadget is 0: looking up handle 0 must not find a colour.
TEST_F(Registry, ColourLookupOfHandleZeroFindsNoRecord) {
    // Each call adds a triple of window handle, background and text colour: six nodes here, with 0
    // in the third and the sixth.
    create_colour_record(window(0x100), 0xF0F0F0, 0);
    create_colour_record(window(0x200), 0xF0F0F0, 0);
    EXPECT_EQ(registry_find(colour_list, 0), nullptr);
    EXPECT_EQ(registry_find(colour_list, 0xF0F0F0), nullptr);
    // Key 0 starts no record, so all six nodes stay and the second record is unchanged.
    registry_remove_triple(colour_list, 0);
    EXPECT_EQ(colour_list->node_count, 6u);
    const RegistryNode* second = registry_find(colour_list, 0x200);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->next->value, 0xF0F0F0);
    EXPECT_EQ(second->next->next->value, 0);
}

TEST_F(Registry, ColourRecordHoldsHandleBackgroundAndText) {
    EXPECT_EQ(create_colour_record(window(0x100), 0xF0F0F0, 0), 1);
    create_colour_record(window(0x200), 0xFF, 0xFF0000);
    create_colour_record(window(0x300), 1, 2);
    // Removing the middle triple by its handle leaves the first and third triples joined in order.
    registry_remove_triple(colour_list, 0x200);
    EXPECT_EQ(keys_of(colour_list), (std::vector<RegistryKey>{0x100, 0xF0F0F0, 0, 0x300, 1, 2}));
    EXPECT_EQ(registry_find(colour_list, 0x300)->next->value, 1);
}

// Without the Registry fixture, ensure_registry is not called, so lookups fail and the setters
// return 1 but keep nothing.
TEST(RegistryBeforeAnyWindow, OperationsFindNothingAndStoreNothing) {
    EXPECT_EQ(current_window(), nullptr);
    EXPECT_EQ(gadget_handle(1), nullptr);
    EXPECT_EQ(gadget_number_of(window(0x10)), 0);
    EXPECT_EQ(set_current_window(window(0x10)), 1);
    EXPECT_EQ(current_window(), nullptr);
    EXPECT_EQ(create_colour_record(window(0x10), 1, 2), 1);
    EXPECT_EQ(unregister_gadget(1), 1);
}

} // namespace
