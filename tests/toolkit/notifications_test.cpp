// Notifications of common controls (played by stand-in windows of their class names): the
// details kept, the commands and button messages made of them, and the events they become.
#include "tests/toolkit/toolkit_fixture.h"

#include <cstring>

namespace {

using namespace toolkit_test;

class Notifications : public ToolkitWindow {
  protected:
    HWND control(const char* class_name, int32_t gadget) {
        HWND made = make_stand_in(class_name, window, gadget);
        register_gadget(gadget, made);
        drain_events(); // the parent's notice of the creation
        return made;
    }
    LRESULT notify(NMHDR* header) {
        // Sent rather than posted, so the record on the caller's stack is still alive while the
        // window reads it; wParam carries idFrom as real controls do.
        return SendMessageA(window, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
    }
    static NMHDR header_of(HWND from, int32_t gadget, int code) {
        // Notification codes are negative, so they are cast to UINT to fit the header field.
        return NMHDR{from, static_cast<UINT_PTR>(gadget), static_cast<UINT>(code)};
    }
};

TEST_F(Notifications, ClickOnATabIsALeftButtonPressAtTheOrigin) {
    HWND tab = control("SysTabControl32", 21);
    NMHDR click = header_of(tab, 21, -2);
    notify(&click);
    // One tab click is expected to leave two captures.
    EXPECT_EQ(captured_messages().depth, 2);
    // The tab click is reported as a left button press at (0, 0), with no further event after it.
    EXPECT_EQ(poll_event(), WM_LBUTTONDOWN);
    EXPECT_EQ(event_cursor_x(), 0);
    EXPECT_EQ(event_cursor_y(), 0);
    EXPECT_EQ(poll_event(), 0) << "a tab control's notification is no gadget event";
    // The gadget number can be taken once, and the next take gives 0.
    EXPECT_EQ(take_notify_gadget(), 21);
    EXPECT_EQ(take_notify_gadget(), 0);
}

TEST_F(Notifications, ClickOnAListViewIsAGadgetEvent) {
    HWND list = control("SysListView32", 22);
    NMITEMACTIVATE click = {};
    click.hdr = header_of(list, 22, -2);
    click.iItem = 4;
    click.iSubItem = 2;
    click.uKeyFlags = 1;
    notify(&click.hdr);
    // While the click is pending the window holds WM_NOTIFY_Event set to 1; the first poll turns
    // it into a gadget event for 22, removes the property and records the command.
    EXPECT_EQ(GetPropA(window, "WM_NOTIFY_Event"), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(poll_event(), gadget_event);
    EXPECT_EQ(event_item(), 22);
    EXPECT_EQ(event_source_window(), window) << "the command names the window itself";
    EXPECT_EQ(GetPropA(window, "WM_NOTIFY_Event"), nullptr);
    EXPECT_EQ(last_gadget_command(), 22);
    // The second poll consumes the notification itself, yields no event and resets the last
    // command to -1.
    EXPECT_EQ(poll_event(), 0) << "the notification itself";
    EXPECT_EQ(last_gadget_command(), -1);
    // Item, sub-item and key flags come from the NMITEMACTIVATE record and are still readable
    // after both polls.
    EXPECT_EQ(notify_item(), 4);
    EXPECT_EQ(notify_subitem(), 2);
    EXPECT_EQ(notify_key_flags(), 1);
}

TEST_F(Notifications, ColumnClickKeepsColumnItemAndSubItem) {
    // -1 means no column is pending.
    EXPECT_EQ(take_notify_column(), -1);
    HWND list = control("SysListView32", 23);
    NMLISTVIEW column = {};
    column.hdr = header_of(list, 23, -108);
    column.iItem = -1;
    column.iSubItem = 3;
    notify(&column.hdr);
    EXPECT_EQ(notify_item(), -1);
    EXPECT_EQ(notify_subitem(), 3);
    // The column can be taken once, and a second take returns -1.
    EXPECT_EQ(take_notify_column(), 3);
    EXPECT_EQ(take_notify_column(), -1);
    EXPECT_EQ(poll_event(), gadget_event);
    EXPECT_EQ(event_item(), 23);
    // Until the pump meets the notification, parent notifications make no events.
    SendMessageA(window, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(1, 1));
    EXPECT_EQ(poll_event(), 0);
    EXPECT_EQ(poll_event(), 0) << "the notification, which clears the flag";
    // With the flag now clear, the same parent notice becomes a button-press event.
    SendMessageA(window, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(1, 1));
    EXPECT_EQ(poll_event(), WM_LBUTTONDOWN);
}

TEST_F(Notifications, RightClickOnAListViewChangesNothing) {
    HWND list = control("SysListView32", 24);
    NMHDR click = header_of(list, 24, -5);
    notify(&click);
    // A right click on a list view adds only the one capture of the notification and keeps no
    // gadget, while the same code from a tab becomes a right button press naming the tab.
    EXPECT_EQ(captured_messages().depth, 1);
    EXPECT_EQ(take_notify_gadget(), 0);
    HWND tab = control("SysTabControl32", 25);
    NMHDR tab_click = header_of(tab, 25, -5);
    notify(&tab_click);
    EXPECT_EQ(poll_event(), WM_RBUTTONDOWN);
    EXPECT_EQ(take_notify_gadget(), 25);
}

TEST_F(Notifications, DoubleClickIsADoubleClickMessage) {
    HWND list = control("SysListView32", 26);
    NMHDR click = header_of(list, 26, -3);
    notify(&click);
    EXPECT_EQ(poll_event(), WM_LBUTTONDBLCLK);
    // Like the tab click, the double click keeps its gadget number for one take.
    EXPECT_EQ(take_notify_gadget(), 26);
}

// A list-view record under the code without a name (-9) gives its item and sub-item as
// item and column, and names no gadget.
TEST_F(Notifications, UnnamedListViewCodeKeepsItemAndColumnButNoGadget) {
    HWND list = control("SysListView32", 27);
    NMLISTVIEW record = {};
    record.hdr = header_of(list, 27, -9);
    record.iItem = 8;
    record.iSubItem = 1;
    notify(&record.hdr);
    EXPECT_EQ(notify_item(), 8);
    EXPECT_EQ(take_notify_column(), 1);
    EXPECT_EQ(take_notify_gadget(), 0);
}

TEST_F(Notifications, TreeSelectionKeepsGadgetAndItem) {
    HWND tree = control("SysTreeView32", 28);
    NMTREEVIEWA change = {};
    change.hdr = header_of(tree, 28, -402);
    // The handle value is only stored and compared, never used as a real tree item.
    change.itemNew.hItem = reinterpret_cast<HTREEITEM>(0x5151);
    notify(&change.hdr);
    EXPECT_EQ(notify_tree_item(), reinterpret_cast<HTREEITEM>(0x5151));
    EXPECT_EQ(take_notify_tree_gadget(), 28);
    // Taking the tree gadget clears it, so a second take gives 0.
    EXPECT_EQ(take_notify_tree_gadget(), 0);
}

TEST_F(Notifications, TooltipTextIsCutToItsField) {
    HWND tip = control("tooltips_class32", 29);
    const std::string long_text(100, 'x');
    // The property named by the gadget number in decimal holds the tip text; the string lives
    // until the test ends, past the notify call.
    SetPropA(window, "29", const_cast<char*>(long_text.c_str()));
    NMTTDISPINFOA request = {};
    request.hdr = header_of(tip, 29, -520);
    // Filling the field with '?' makes a missing terminator or a short copy visible.
    std::memset(request.szText, '?', sizeof request.szText);
    notify(&request.hdr);
    // The field holds 80 characters, so the 100-character text is cut to 79 plus the terminator.
    EXPECT_EQ(std::string(request.szText), long_text.substr(0, 79));

    NMTTDISPINFOA unnamed = {};
    // Gadget 30 has no text property, so the prepared text is left as it is.
    unnamed.hdr = header_of(tip, 30, -520);
    std::strcpy(unnamed.szText, "prepared");
    notify(&unnamed.hdr);
    EXPECT_EQ(std::string(unnamed.szText), "prepared");
}

TEST_F(Notifications, TabChangeHidesTheOldPageAndShowsTheNew) {
    HWND tab = control("SysTabControl32", 31);
    HWND old_page = make_stand_in("TirrelPage", window, 32);
    // Made with WS_CHILD but without WS_VISIBLE, so it starts hidden and only the change can show
    // it.
    HWND new_page = make_stand_in("TirrelPage", window, 33, WS_CHILD);
    set_tab_answers(0, old_page);
    NMHDR changing = header_of(tab, 31, -552);
    notify(&changing);
    EXPECT_FALSE(IsWindowVisible(old_page));
    set_tab_answers(1, new_page);
    NMHDR changed = header_of(tab, 31, -551);
    notify(&changed);
    EXPECT_TRUE(IsWindowVisible(new_page));
    EXPECT_EQ(poll_event(), gadget_event);
    EXPECT_EQ(event_item(), 31);

    // No current tab: nothing is shown or hidden, the change is still reported.
    ShowWindow(new_page, SW_HIDE);
    // An index of -1 means no current tab.
    set_tab_answers(-1, new_page);
    notify(&changed);
    EXPECT_FALSE(IsWindowVisible(new_page));
    // Removes the change event the last notification left behind.
    drain_events();
}

TEST_F(Notifications, NotificationsOfReportingKindsAreGadgetEvents) {
    const struct {
        const char* class_name;
        int32_t gadget;
        int32_t code;
    } cases[] = {
        {"msctls_trackbar32", 41, gadget_event},
        {"SysDateTimePick32", 42, gadget_event},
        {"SysMonthCal32", 43, gadget_event},
        {"TirrelPanel", 44, 0},
    };
    for (const auto& c : cases) {
        HWND sender = control(c.class_name, c.gadget);
        // Any code will do here; for these classes the code does not decide whether an event
        // follows.
        NMHDR any = header_of(sender, c.gadget, -1000);
        notify(&any);
        EXPECT_EQ(poll_event(), c.code) << c.class_name;
        // When no event comes, the item reads 0.
        EXPECT_EQ(event_item(), c.code == 0 ? 0 : c.gadget) << c.class_name;
    }
    // A gadget whose companion is an up-down control reports too.
    HWND edit = control("TirrelEdit", 45);
    HWND up_down = make_stand_in("msctls_updown32", window, 46);
    // Stores the up-down window as the edit's companion, and that companion's class is what makes
    // the edit report.
    SetPropA(edit, "addparam60000", up_down);
    NMHDR any = header_of(edit, 45, -1000);
    notify(&any);
    EXPECT_EQ(poll_event(), gadget_event);
    // Unlike the list-view click, this event names the sending control rather than the test
    // window.
    EXPECT_EQ(event_source_window(), edit);
}

TEST_F(Notifications, UnknownCodeChangesNothingAndGoesToDefaultProcessing) {
    HWND list = control("SysListView32", 47);
    NMHDR unknown = header_of(list, 47, -77);
    // An unknown code returns 0, adds only the one capture and keeps no gadget or column.
    EXPECT_EQ(notify(&unknown), 0);
    EXPECT_EQ(captured_messages().depth, 1);
    EXPECT_EQ(take_notify_gadget(), 0);
    EXPECT_EQ(take_notify_column(), -1);
    // With lParam 0 there is no header to read, and the window still returns 0.
    EXPECT_EQ(SendMessageA(window, WM_NOTIFY, 0, 0), 0) << "no record at all";
}

} // namespace
