// Sending and posting messages, the order in which PeekMessageA returns them, and what wakes
// WaitMessage and MsgWaitForMultipleObjectsEx.
#include <gtest/gtest.h>

#include <optional>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// Two message numbers above WM_USER. posted_message is also used with SendMessageA in the first
// test.
constexpr UINT nested_message = WM_USER + 1;
constexpr UINT posted_message = WM_USER + 2;

TEST(SendMessage, RunsTheProcedureBeforeReturningItsResult) {
    const HWND top = make_top_window();
    set_answer([](HWND, UINT message, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
        // The result encodes both parameters: wparam 4 and lparam 2 give 4 * 10 + 2 = 42. The
        // return value therefore proves the procedure ran with those parameters.
        if (message == posted_message) return static_cast<LRESULT>(wparam * 10 + lparam);
        return std::nullopt;
    });
    clear_log();
    EXPECT_EQ(SendMessageA(top, posted_message, 4, 2), 42);
    // A sent message is logged only as received, never as peeked, because it does not pass through
    // the queue.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, posted_message, 4, 2}}), "");
}

TEST(SendMessage, IsReentrant) {
    const HWND top = make_top_window();
    // The child uses the recording class, so the same answer handles messages for both windows.
    const HWND child = make_child(top, recording_class(), 1, 0, 0, 20, 20);
    std::vector<int> trace;
    // Each level sends the next one to the other window and adds its own depth to the result.
    set_answer([&](HWND window, UINT message, WPARAM depth, LPARAM) -> std::optional<LRESULT> {
        if (message != nested_message) return std::nullopt;
        trace.push_back(static_cast<int>(depth));
        LRESULT inner = 0;
        // At depth 0 the recursion stops, and the answer adds only its own depth.
        if (depth > 0)
            inner = SendMessageA(window == top ? child : top, nested_message, depth - 1, 0);
        trace.push_back(-static_cast<int>(depth));
        return inner + static_cast<LRESULT>(depth);
    });
    clear_log();
    // Depths 3, 2, 1 and 0 add up to 6.
    EXPECT_EQ(SendMessageA(top, nested_message, 3, 0), 3 + 2 + 1 + 0);
    // Each level records its depth when it starts and the negative depth when it finishes. Every
    // start comes before any finish, so each send returns only after the inner send has returned.
    EXPECT_EQ(trace, (std::vector<int>{3, 2, 1, 0, 0, -1, -2, -3}));
    // The sends alternate between top and child, starting at top with depth 3.
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, nested_message, 3},
                                       {Seen::received, child, nested_message, 2},
                                       {Seen::received, top, nested_message, 1},
                                       {Seen::received, child, nested_message, 0}}),
              "");
}

TEST(SendMessage, WindowDestroyedInsideItsOwnProcedureIsSafe) {
    const HWND top = make_top_window();
    set_answer([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != nested_message) return std::nullopt;
        DestroyWindow(window);
        // The window is destroyed inside its own procedure, and the value returned afterwards
        // still reaches the caller.
        return 5;
    });
    EXPECT_EQ(SendMessageA(top, nested_message, 0, 0), 5);
    EXPECT_FALSE(IsWindow(top));
    // Sending to the destroyed handle returns 0 without running the answer.
    EXPECT_EQ(SendMessageA(top, nested_message, 0, 0), 0);
}

TEST(PostMessage, ArrivesThroughPeekInTheOrderPosted) {
    const HWND top = make_top_window();
    pump();
    clear_log();
    for (WPARAM i = 1; i <= 3; ++i)
        EXPECT_TRUE(PostMessageA(top, posted_message, i, 0));
    // Posting runs nothing. The log stays empty until the pump reads the queue.
    EXPECT_EQ(message_log().size(), 0u) << "nothing runs before the queue is read";
    pump();
    // Each message is peeked and then dispatched before the next one is peeked, in posting order
    // 1, 2, 3.
    EXPECT_EQ(mismatch(message_log(), {{Seen::peeked, top, posted_message, 1},
                                       {Seen::received, top, posted_message, 1},
                                       {Seen::peeked, top, posted_message, 2},
                                       {Seen::received, top, posted_message, 2},
                                       {Seen::peeked, top, posted_message, 3},
                                       {Seen::received, top, posted_message, 3}}),
              "");
}

TEST(PostMessage, PeekWithoutRemovingLeavesTheMessageQueued) {
    const HWND top = make_top_window();
    pump();
    PostMessageA(top, posted_message, 7, 8);
    MSG message{};
    // PM_NOREMOVE copies the message out but leaves it queued. The PM_REMOVE call then gets the
    // same message, and the third call finds the queue empty.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.hwnd, top);
    EXPECT_EQ(message.message, posted_message);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, posted_message);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(message.lParam, 8);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

enum class Arrival { post, click, invalidate };

// Makes a message of that kind arrive for `top`: posted, a click's input, or a repaint.
void arrive(HWND top, Arrival arrival) {
    switch (arrival) {
    case Arrival::post:
        PostMessageA(top, posted_message, 0, 0);
        break;
    case Arrival::click:
        // Clicks at client point 50,40, which produces a button-down and a button-up at that
        // point.
        test_support::click(top, 50, 40);
        break;
    case Arrival::invalidate:
        // Invalidates the whole client area and asks for it to be erased. WM_PAINT is produced
        // later, when the queue is read, not at this call.
        InvalidateRect(top, nullptr, TRUE);
        break;
    }
}

struct PeekOrderCase {
    const char* name;
    // The kinds of arrival, in the order they are made.
    std::vector<Arrival> arrivals;
};

void PrintTo(const PeekOrderCase& c, std::ostream* stream) {
    *stream << c.name;
}

class PeekOrder : public ::testing::TestWithParam<PeekOrderCase> {};

// Whatever order they arrive in, posted messages come first, then input, then the repaint.
TEST_P(PeekOrder, PostedThenInputThenPaint) {
    const HWND top = make_top_window();
    pump();
    clear_log();
    for (Arrival arrival : GetParam().arrivals)
        arrive(top, arrival);
    pump();
    // Only peeked messages are listed. All three arrival orders must produce the same four
    // messages in the same order.
    EXPECT_EQ(mismatch(message_log(),
                       {{Seen::peeked, top, posted_message},
                        {Seen::peeked, top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40)},
                        {Seen::peeked, top, WM_LBUTTONUP, 0, MAKELPARAM(50, 40)},
                        {Seen::peeked, top, WM_PAINT}}),
              "");
}

// The three orders cover paint first, input first and post first.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, PeekOrder,
    ::testing::Values(
        PeekOrderCase{"PaintInputPost", {Arrival::invalidate, Arrival::click, Arrival::post}},
        PeekOrderCase{"InputPaintPost", {Arrival::click, Arrival::invalidate, Arrival::post}},
        PeekOrderCase{"PostInputPaint", {Arrival::post, Arrival::click, Arrival::invalidate}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PeekOrder, PaintComesOnlyWhenNothingElseIsQueuedAndOnlyOnce) {
    const HWND top = make_top_window();
    pump();
    InvalidateRect(top, nullptr, TRUE);
    // The second invalidation adds to the same region, so only one WM_PAINT follows.
    InvalidateRect(top, nullptr, TRUE);
    clear_log();
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
    // The procedure handles the paint. The next peek shows whether that handling validated the
    // region.
    DispatchMessageA(&message);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "painting validated it";
    EXPECT_EQ(mismatch(message_log(), {{Seen::received, top, WM_PAINT}}), "");
}

TEST(Keys, KeyGoesToTheFocusAndTranslationPostsItsCharacter) {
    const HWND top = make_top_window();
    // The pump lets the new window take the focus before the key is injected.
    pump();
    EXPECT_EQ(GetFocus(), top);
    clear_log();
    test_support::key_press(top, 'A');
    pump();
    // The character that TranslateMessage posts comes before the key's release (input).
    EXPECT_EQ(mismatch(message_log(), {{Seen::peeked, top, WM_KEYDOWN, 'A'},
                                       {Seen::peeked, top, WM_CHAR, 'a'},
                                       {Seen::peeked, top, WM_KEYUP, 'A'}}),
              "");
}

// WaitMessage is observed through the idle handler, which runs when the wait would block.
class WaitMessageWakeUps : public ::testing::Test {
  protected:
    // The handler only counts calls. A call means a wait had nothing to return for and would have
    // blocked.
    void SetUp() override {
        top = make_top_window();
        pump();
        test_support::set_idle_handler([this] { ++idle_calls; });
    }
    void TearDown() override { test_support::set_idle_handler({}); }
    // True when WaitMessage returned without having to wait.
    bool returns_at_once() {
        // If the count is unchanged, WaitMessage returned without reaching the idle handler.
        const int before = idle_calls;
        WaitMessage();
        return idle_calls == before;
    }
    HWND top = nullptr;
    int idle_calls = 0;
};

TEST_F(WaitMessageWakeUps, WaitingDoesNotCountAsLookingAtTheQueue) {
    PostMessageA(top, posted_message, 0, 0);
    // A posted message wakes WaitMessage. The second wait also returns at once, because waiting
    // does not count as looking at the queue. A pending repaint wakes it as well.
    EXPECT_TRUE(returns_at_once());
    EXPECT_TRUE(returns_at_once());
    InvalidateRect(top, nullptr, TRUE);
    EXPECT_TRUE(returns_at_once());
}

TEST_F(WaitMessageWakeUps, InputInjectedWhileWaitingIsDelivered) {
    // Replaces SetUp's handler. On the first idle call it clicks, so the blocked wait wakes for
    // input instead of needing another idle call.
    test_support::set_idle_handler([this] {
        ++idle_calls;
        if (idle_calls == 1) test_support::click(top, 60, 50);
    });
    clear_log();
    WaitMessage();
    // Exactly one idle call: the wait blocked once and then woke for the click.
    EXPECT_EQ(idle_calls, 1);
    pump();
    EXPECT_EQ(mismatch(message_log(),
                       {{Seen::peeked, top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 50)},
                        {Seen::peeked, top, WM_LBUTTONUP, 0, MAKELPARAM(60, 50)}}),
              "");
}

// MsgWaitForMultipleObjectsEx with no handles. Without flags it wakes, like WaitMessage, for what
// is new since the queue was last looked at; with MWMO_INPUTAVAILABLE also for whatever is
// still queued, seen or not. Asked with no time to wait, it reports what a wait would do.
DWORD wait_now(DWORD flags, DWORD mask = QS_ALLINPUT) {
    // No handles and a timeout of 0, so the result is WAIT_OBJECT_0 if something would wake a
    // wait, otherwise WAIT_TIMEOUT.
    return MsgWaitForMultipleObjectsEx(0, nullptr, 0, mask, flags);
}

struct QueuedCase {
    const char* name;
    // What arrives before the waits, if anything.
    std::optional<Arrival> arrival;
    bool looked_at; // a PeekMessageA that finds nothing in its range after the arrival
    // Expected result of a wait with no flags.
    DWORD new_only;
    // Expected result of a wait with MWMO_INPUTAVAILABLE.
    DWORD input_available;
    bool wait_message_wakes; // WaitMessage returns without waiting
};

void PrintTo(const QueuedCase& c, std::ostream* stream) {
    *stream << c.name;
}

// Inherits the window and the counting idle handler from WaitMessageWakeUps.
class MessageWaits : public WaitMessageWakeUps, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(MessageWaits, WakeForNewMessagesOrWithTheFlagForAnyQueued) {
    const QueuedCase& c = GetParam();
    if (c.arrival) arrive(top, *c.arrival);
    MSG message;
    if (c.looked_at) {
        // WM_USER + 100 is never used, so this peek finds and removes nothing. It still counts as
        // a look at the queue, which turns a "New" case into a "Seen" one.
        EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 100, WM_USER + 100, PM_REMOVE));
    }
    // Each wait is asked twice, and again after the flagged wait, to show that asking leaves the
    // answer unchanged.
    EXPECT_EQ(wait_now(0), c.new_only);
    EXPECT_EQ(wait_now(0), c.new_only) << "asking is no look at the queue";
    EXPECT_EQ(wait_now(MWMO_INPUTAVAILABLE), c.input_available);
    EXPECT_EQ(wait_now(0), c.new_only);
    EXPECT_EQ(returns_at_once(), c.wait_message_wakes) << "WaitMessage";
    EXPECT_EQ(returns_at_once(), c.wait_message_wakes) << "waiting is no look at the queue";
    // Neither the waits nor the empty peek removed anything. Exactly what arrived is still queued,
    // and nothing else is.
    EXPECT_EQ(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE, c.arrival.has_value())
        << "what arrived is still queued, and nothing else";
}

// For example, in SeenPost, after the look the plain wait times out and WaitMessage blocks. Only
// the flagged wait still sees the queued post and returns WAIT_OBJECT_0.
INSTANTIATE_TEST_SUITE_P(
    Queued, MessageWaits,
    ::testing::Values(
        QueuedCase{"Nothing", std::nullopt, false, WAIT_TIMEOUT, WAIT_TIMEOUT, false},
        QueuedCase{"NothingAfterALook", std::nullopt, true, WAIT_TIMEOUT, WAIT_TIMEOUT, false},
        QueuedCase{"NewPost", Arrival::post, false, WAIT_OBJECT_0, WAIT_OBJECT_0, true},
        QueuedCase{"SeenPost", Arrival::post, true, WAIT_TIMEOUT, WAIT_OBJECT_0, false},
        QueuedCase{"NewClick", Arrival::click, false, WAIT_OBJECT_0, WAIT_OBJECT_0, true},
        QueuedCase{"SeenClick", Arrival::click, true, WAIT_TIMEOUT, WAIT_OBJECT_0, false},
        QueuedCase{"NewRepaint", Arrival::invalidate, false, WAIT_OBJECT_0, WAIT_OBJECT_0, true},
        QueuedCase{"SeenRepaint", Arrival::invalidate, true, WAIT_TIMEOUT, WAIT_OBJECT_0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageWaits, OnlyTheKindsInTheMaskCount) {
    const HWND top = make_top_window();
    pump();
    PostMessageA(top, posted_message, 0, 0);
    // A posted message is not in QS_INPUT, so neither kind of wait wakes for it. With
    // QS_POSTMESSAGE, the plain wait does.
    EXPECT_EQ(wait_now(0, QS_INPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(wait_now(MWMO_INPUTAVAILABLE, QS_INPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(wait_now(0, QS_POSTMESSAGE), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(MessageWaits, AnInvalidHandleFailsTheWait) {
    // A one-handle array holding a null handle makes the wait fail with ERROR_INVALID_HANDLE.
    HANDLE nothing = nullptr;
    SetLastError(0);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &nothing, 0, QS_ALLINPUT, 0),
              static_cast<DWORD>(WAIT_FAILED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A wait with no time limit is observed through the idle handler, which runs when it would
// block; when the handler brings nothing, the wait gives up with WAIT_TIMEOUT.
TEST(MessageWaits, WaitWithoutTimeLimitSleepsOnlyWhenNothingIsQueued) {
    const HWND top = make_top_window();
    pump();
    int idle_calls = 0;
    bool post_when_idle = true;
    // Each idle call is counted. While post_when_idle is true, the call also posts a message,
    // which gives the blocked wait something to wake for.
    test_support::set_idle_handler([&] {
        ++idle_calls;
        if (post_when_idle) PostMessageA(top, posted_message, 0, 0);
    });
    const auto wait = [](DWORD flags) {
        return MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, flags);
    };
    // The queue is empty, so the wait blocks once. The idle handler posts, and the wait wakes for
    // that post.
    EXPECT_EQ(wait(MWMO_INPUTAVAILABLE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(idle_calls, 1) << "slept until the idle handler posted";
    MSG message;
    // Looking at the queue marks the posted message as seen without removing it.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 100, WM_USER + 100, PM_REMOVE));
    // With the flag, the seen but still queued message is enough, so the wait returns without
    // blocking.
    EXPECT_EQ(wait(MWMO_INPUTAVAILABLE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(idle_calls, 1) << "the posted message was still queued";
    post_when_idle = false;
    // Without the flag, the seen message does not count, so the wait blocks. The handler runs a
    // second time, posts nothing, and the wait gives up.
    EXPECT_EQ(wait(0), static_cast<DWORD>(WAIT_TIMEOUT)) << "nothing new, nothing brought";
    EXPECT_EQ(idle_calls, 2);
    // This test has no fixture TearDown, so it removes its own handler.
    test_support::set_idle_handler({});
}

} // namespace
} // namespace conformance
