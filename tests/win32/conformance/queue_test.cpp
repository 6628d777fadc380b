// The message queue seen from the program: GetMessageA and its filters, the time and cursor
// position a message was made with, the queue's status, waiting on it, accelerator tables,
// and the cursor.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Posts three messages, then reads them back with GetMessageA: a filter of WM_USER + 5 to WM_USER
// + 5 takes the third post first, and the two unfiltered reads then return the remaining posts in
// the order they were posted.
TEST(GetMessage, ReturnsPostedMessagesInOrderAndFalseForTheQuitMessage) {
    const HWND top = make_top_window();
    // Empties the queue of what creating the window left, so the reads below meet the three posts.
    pump();
    PostMessageA(top, WM_USER + 1, 1, 10);
    PostMessageA(top, WM_USER + 5, 5, 50);
    PostMessageA(top, WM_USER + 2, 2, 20);
    const struct {
        UINT filter_min, filter_max;
        UINT expected;
        WPARAM wparam;
    } cases[] = {
        {WM_USER + 5, WM_USER + 5, WM_USER + 5, 5}, // the filter skips earlier messages
        {0, 0, WM_USER + 1, 1},
        {0, 0, WM_USER + 2, 2},
    };
    // The order of the cases matters, because the filtered read must remove WM_USER + 5 before the
    // unfiltered reads run.
    for (const auto& c : cases) {
        MSG message{};
        EXPECT_EQ(GetMessageA(&message, nullptr, c.filter_min, c.filter_max), TRUE);
        EXPECT_EQ(message.hwnd, top);
        EXPECT_EQ(message.message, c.expected);
        EXPECT_EQ(message.wParam, c.wparam);
    }
    // The next read gets WM_QUIT: GetMessageA returns FALSE, and the exit code 3 arrives as
    // wParam.
    PostQuitMessage(3);
    MSG message{};
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
}

TEST(MessageStamp, TimeAndPositionAreThoseOfTheMessageBeingHandled) {
    const HWND top = make_top_window();
    pump();
    struct Stamp {
        UINT message;
        LONG time;
        DWORD position;
        BOOL in_send;
    };
    std::vector<Stamp> stamps;
    // Stamps WM_LBUTTONDOWN, which is dispatched, and WM_USER, which is sent. Returning nullopt
    // leaves both to DefWindowProcA.
    set_answer([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_LBUTTONDOWN || message == WM_USER)
            stamps.push_back({message, GetMessageTime(), GetMessagePos(), InSendMessage()});
        return std::nullopt;
    });
    // The two tick counts bracket the test, so the stamped message time must fall between them.
    const DWORD before = GetTickCount();
    test_support::mouse_down(top, 40, 30);
    MSG message{};
    // A loop of its own instead of pump(), so GetMessageTime and GetMessagePos can be checked
    // against the MSG fields after PeekMessageA removed the message and before it is dispatched.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GetMessageTime(), static_cast<LONG>(message.time));
            EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(message.pt.x, message.pt.y)));
        }
        DispatchMessageA(&message);
    }
    test_support::mouse_up(top, 40, 30);
    pump();
    // Sent from the window's own thread, so the procedure runs directly and InSendMessage must
    // report no inter-thread send.
    SendMessageA(top, WM_USER, 0, 0);
    // Clears the answer before `stamps` leaves scope, since the lambda refers to it by reference;
    // with an empty answer the procedure falls back to DefWindowProcA.
    set_answer({});
    const DWORD after = GetTickCount();
    EXPECT_GE(after, before) << "the tick count does not go back";

    // Two stamps: the button-down and the WM_USER send. The button-up is not stamped.
    ASSERT_EQ(stamps.size(), 2u);
    // The stamped position is in screen coordinates, so the client point (40, 30) is converted
    // before comparing.
    POINT screen{40, 30};
    ClientToScreen(top, &screen);
    EXPECT_EQ(stamps[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(stamps[0].position, static_cast<DWORD>(MAKELONG(screen.x, screen.y)));
    EXPECT_GE(static_cast<DWORD>(stamps[0].time), before);
    EXPECT_LE(static_cast<DWORD>(stamps[0].time), after);
    for (const Stamp& stamp : stamps)
        EXPECT_FALSE(stamp.in_send) << "a message sent from this thread is no inter-thread send";
    EXPECT_FALSE(InSendMessage());
}

TEST(QueueStatus, HighWordIsWhatIsQueuedAndLowWordWhatIsNewSinceTheLastLook) {
    const HWND top = make_top_window();
    // Paints now, so no pending WM_PAINT leaves QS_PAINT set in the status.
    UpdateWindow(top);
    pump();
    // This first call consumes the "new" bits, so the next call starts from nothing new.
    GetQueueStatus(QS_ALLINPUT);
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
    PostMessageA(top, WM_USER, 0, 0);
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE));
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), MAKELONG(0, QS_POSTMESSAGE)) << "no longer new";
    EXPECT_EQ(GetQueueStatus(QS_PAINT), 0u) << "only the kinds asked about";
    // Invalidating adds paint, so QS_PAINT is both queued and new, while the post is queued but no
    // longer new: MAKELONG(QS_PAINT, QS_PAINT | QS_POSTMESSAGE).
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_EQ(GetQueueStatus(QS_PAINT | QS_POSTMESSAGE),
              MAKELONG(QS_PAINT, QS_PAINT | QS_POSTMESSAGE));
    // pump() removes the post, and DefWindowProcA validates the paint, so nothing is left queued.
    pump();
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)), 0u);
}

TEST(QueueStatus, MsgWaitForMultipleObjectsWithNoHandlesWaitsForTheQueue) {
    const HWND top = make_top_window();
    UpdateWindow(top);
    pump();
    // With zero handles, WAIT_OBJECT_0 + 0 means that the queue woke the call. A timeout of 0 on
    // an empty queue gives WAIT_TIMEOUT.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageA(top, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_PAINT),
              static_cast<DWORD>(WAIT_TIMEOUT))
        << "only the kinds in the mask wake it";
    // Returns at once because the post is already queued, so INFINITE does not block.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_OBJECT_0));
    pump();
}

TEST(Accelerators, TableTranslatesItsKeysIntoCommandsUntilDestroyed) {
    const HWND top = make_top_window();
    pump();
    // F2 maps to command 101 and N to command 102. The case 'M' has no entry, so it must not
    // translate.
    ACCEL entries[] = {{FVIRTKEY | FNOINVERT, VK_F2, 101}, {FVIRTKEY, 'N', 102}};
    const HACCEL table = CreateAcceleratorTableA(entries, 2);
    ASSERT_NE(table, nullptr);
    const struct {
        WPARAM key;
        int translated;
        WORD command;
    } cases[] = {{VK_F2, 1, 101}, {'N', 1, 102}, {'M', 0, 0}};
    for (const auto& c : cases) {
        // Each case counts only the WM_COMMAND that its own translation produced.
        clear_log();
        // A hand-built key-down never enters the queue. The WM_COMMAND is expected in the log
        // without pumping, so it must reach the procedure directly.
        MSG message{top, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
        EXPECT_EQ(TranslateAcceleratorA(top, table, &message) != 0, c.translated != 0) << c.key;
        const std::vector<Message> commands =
            relevant(message_log(), {{Seen::received, top, WM_COMMAND}});
        ASSERT_EQ(commands.size(), c.translated ? 1u : 0u) << c.key;
        if (c.translated) {
            // The low word is the command and the high word 1 marks an accelerator, for example F2
            // gives MAKEWPARAM(101, 1).
            EXPECT_EQ(commands[0].wparam, MAKEWPARAM(c.command, 1)) << c.key;
            EXPECT_EQ(commands[0].lparam, 0);
        }
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

TEST(Cursor, SetCursorReturnsThePreviousShapeAndTheCursorFollowsTheMouse) {
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    ASSERT_NE(cross, nullptr);
    // Sets a known shape first, so the returned previous shapes below do not depend on what was
    // set before.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(cross), arrow);
    // A null cursor is accepted and is itself returned as the previous shape by the next call.
    EXPECT_EQ(SetCursor(nullptr), cross);
    EXPECT_EQ(SetCursor(arrow), nullptr);

    const HWND top = make_top_window();
    pump();
    test_support::mouse_move(top, 25, 35);
    pump();
    POINT expected{25, 35};
    // GetCursorPos reports screen coordinates, so the client point (25, 35) is converted first.
    ClientToScreen(top, &expected);
    POINT cursor{};
    EXPECT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

} // namespace
} // namespace conformance
