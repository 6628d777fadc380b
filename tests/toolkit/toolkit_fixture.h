// What the toolkit tests share: a toolkit window to work in, stand-in controls that record
// the messages they receive, and ways to drain and inspect the toolkit's state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"
#include "win32/test_support.h"
#include "win32/win32_api.h"

namespace toolkit_test {

// A message a stand-in control received.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const Received&, const Received&) = default;
};

// Every message sent to a stand-in control since the last take, oldest first.
std::vector<Received> take_received();

// What a stand-in tab control answers: its current tab and that tab's page window.
void set_tab_answers(LRESULT selected, HWND page);

// Registers (once per process) a class of this name whose windows record their messages, and
// creates one as a visible child of `parent` with the control identifier `identifier`. If the
// platform already has a class of that name, a window of that class is created instead.
HWND make_stand_in(const char* class_name, HWND parent, int identifier,
                   DWORD style = WS_CHILD | WS_VISIBLE);

// The gadget numbers in gadget_list, pair by pair, in order.
std::vector<RegistryKey> gadget_numbers();
// The window handles of the colour records, in order.
std::vector<HWND> colour_record_windows();

// Polls until `code` comes or nothing is left (at most `limit` polls). True if it came.
bool poll_until(int32_t code, int limit = 200);
// Polls until nothing is left.
void drain_events();

// A test that works in one open toolkit window, 420 x 475 like the game's.
class ToolkitWindow : public testing::Test {
  protected:
    void SetUp() override;
    HWND window = nullptr;
};

} // namespace toolkit_test
