// Stand-in controls and helpers shared by the toolkit tests.
#include "tests/toolkit/toolkit_fixture.h"

#include <map>

namespace toolkit_test {

namespace {

std::vector<Received>& received() {
    static auto* messages = new std::vector<Received>;
    return *messages;
}

struct TabAnswers {
    // -1 is what a tab control reports when no tab is selected, and a null page makes item queries
    // fail.
    LRESULT selected = -1;
    HWND page = nullptr;
} tab_answers;

// Every message is recorded before it is answered, so tab queries show up in take_received too.
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received().push_back({window, message, wParam, lParam});
    if (message == TCM_GETCURSEL) return tab_answers.selected;
    if (message == TCM_GETITEMA) {
        auto* tab = reinterpret_cast<TCITEMA*>(lParam);
        // Without an item structure or a page to give, the item query reports failure.
        if (tab == nullptr || tab_answers.page == nullptr) return FALSE;
        tab->lParam = reinterpret_cast<LPARAM>(tab_answers.page);
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

std::vector<Received> take_received() {
    std::vector<Received> taken;
    // Swapping hands over the recorded messages and leaves the shared store empty for the next
    // take.
    taken.swap(received());
    return taken;
}

void set_tab_answers(LRESULT selected, HWND page) {
    tab_answers = {selected, page};
}

HWND make_stand_in(const char* class_name, HWND parent, int identifier, DWORD style) {
    static auto* registered = new std::map<std::string, bool>;
    // The map remembers each name after its first attempt, failed or not, so registration is tried
    // only once per name.
    if (registered->count(class_name) == 0) {
        WNDCLASSEXA stand_in = {};
        stand_in.cbSize = sizeof stand_in;
        stand_in.lpfnWndProc = recording_procedure;
        stand_in.hInstance = GetModuleHandleA(nullptr);
        // COLOR_WINDOW + 1 follows the Win32 rule that a system colour index plus one may stand in
        // for a brush.
        stand_in.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        stand_in.lpszClassName = class_name;
        (*registered)[class_name] = RegisterClassExA(&stand_in) != 0;
    }
    // For a child window, the menu argument carries the control identifier.
    HWND control = CreateWindowExA(0, class_name, "", style, 0, 0, 40, 20, parent,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(identifier)),
                                   GetModuleHandleA(nullptr), nullptr);
    take_received(); // creation messages are not what the tests look at
    return control;
}

std::vector<RegistryKey> gadget_numbers() {
    std::vector<RegistryKey> numbers;
    if (gadget_list == nullptr) return numbers;
    // Steps two nodes at a time and stops at a pair that lacks its handle; the keys
    // 1,0x5000,2,0x5008 give 1 and 2.
    for (const RegistryNode* node = gadget_list->first; node != nullptr && node->next != nullptr;
         node = node->next->next) {
        numbers.push_back(node->key);
    }
    return numbers;
}

std::vector<HWND> colour_record_windows() {
    std::vector<HWND> windows;
    if (colour_list == nullptr) return windows;
    const RegistryNode* node = colour_list->first;
    while (node != nullptr) {
        windows.push_back(handle_of<HWND>(node->key));
        // Skips the three nodes of a record; a short last record ends the walk.
        for (int field = 0; field < 3 && node != nullptr; ++field)
            node = node->next;
    }
    return windows;
}

bool poll_until(int32_t code, int limit) {
    for (int poll = 0; poll < limit; ++poll) {
        const int32_t event = poll_event();
        if (event == code) return true;
        // Gives up early only when no event came, no captured messages are being handled and
        // nothing waits in the queue; PM_NOREMOVE only peeks.
        if (event == 0 && captured_messages().depth == 0) {
            MSG waiting;
            if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) return false;
        }
    }
    return false;
}

void drain_events() {
    for (int poll = 0; poll < 1000; ++poll) {
        // Any event keeps the loop going, for up to 1000 polls.
        if (poll_event() != 0) continue;
        MSG waiting;
        if (captured_messages().depth == 0 && !PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            return;
        }
    }
}

void ToolkitWindow::SetUp() {
    window = open_top_window("Toolkit test", 10, 10, 420, 475, WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(window, nullptr);
    // Draining the window's opening events lets each test start from an empty event stream.
    drain_events();
}

} // namespace toolkit_test
