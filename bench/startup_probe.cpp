// Measures the desktop program as a person meets it: from process start to the first frame
// that shows the whole board, from a click to the computer's visible answer, and peak memory.
// With `keys`, each run starts the program a second time and measures the same first move
// made by keys instead: from Return on the board cursor to the visible answer. Runs on a
// private Xvfb server; watches the window through the X DAMAGE extension, so it looks only
// when the program has drawn something.
//
// Usage: startup_probe PROGRAM [RUNS] [keys]
// With TIRREL_SCALE set (it reaches the program too), the window's pixels are read back at the
// game's own size, one from each enlarged block, and the click lands in the middle of one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct RunResult {
    double first_board_ms = -1;
    double reply_ms = -1; // to the click, or to Return
    double peak_mebibytes = -1;
};

// How the first move is made: a click on cell (10, 10), or Return on the board cursor, which
// the first arrow key shows there.
enum class Move { click, keys };

// The scale the program is run at (TIRREL_SCALE, which it inherits), 1 where that is not set.
int program_scale() {
    const char* scale = std::getenv("TIRREL_SCALE");
    const int value = scale != nullptr ? std::atoi(scale) : 1;
    return value >= 1 ? value : 1;
}

// The image at the game's own size: the top left pixel of each block of scale x scale.
desktop::Image shrunk(const desktop::Image& image, int scale) {
    if (scale == 1) return image;
    desktop::Image small;
    small.width = image.width / scale;
    small.height = image.height / scale;
    small.pixels.resize(static_cast<size_t>(small.width) * small.height);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            small.pixels[static_cast<size_t>(y) * small.width + x] = image.at(x * scale, y * scale);
    return small;
}

desktop::Image capture(Display* display, Window window) {
    return shrunk(desktop::capture_window(display, window), program_scale());
}

bool owned_by(Display* display, Window window, pid_t pid) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &remaining, &data) == Success &&
        data != nullptr && items == 1)
        owned = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr) XFree(data);
    return owned;
}

// Waits for X events until `done` says so or `timeout_ms` passes; `done` sees each event
// with the time it was read.
bool watch(Display* display, int timeout_ms,
           const std::function<bool(const XEvent&, Clock::time_point)>& done) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (done(event, Clock::now())) return true;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    return false;
}

void press_key(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

RunResult run_once(Display* display, const std::string& program, int damage_event_base, Move move) {
    RunResult result;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    Window window = 0;
    Damage damage = 0;
    std::optional<desktop::BoardView> board;
    auto look = [&](Clock::time_point when, double* record,
                    const std::function<bool(const desktop::Image&)>& shown) {
        if (window == 0) return false;
        if (shown(capture(display, window))) {
            *record = milliseconds_between(started, when);
            return true;
        }
        return false;
    };
    watch(display, 20000, [&](const XEvent& event, Clock::time_point when) {
        if (event.type == MapNotify && window == 0 && owned_by(display, event.xmap.window, pid)) {
            window = event.xmap.window;
            damage = XDamageCreate(display, window, XDamageReportNonEmpty);
        } else if (event.type == damage_event_base + XDamageNotify) {
            XDamageSubtract(display, damage, None, None);
        } else {
            return false;
        }
        return look(when, &result.first_board_ms, [&](const desktop::Image& image) {
            board = desktop::find_board(image);
            return board && board->cells == 20;
        });
    });

    // Cells that show something other than their background: marks, and the board cursor.
    auto marked_at_least = [&](int count) {
        return [&board, count](const desktop::Image& image) {
            int marked = 0;
            for (int row = 0; row < board->cells; ++row)
                for (int column = 0; column < board->cells; ++column)
                    marked += desktop::read_cell(image, *board, column, row).pixels > 0 ? 1 : 0;
            return marked >= count;
        };
    };
    // Waits until the window shows `shown`; the time it was seen.
    auto seen = [&](const std::function<bool(const desktop::Image&)>& shown) {
        std::optional<Clock::time_point> seen_at;
        watch(display, 20000, [&](const XEvent& event, Clock::time_point when) {
            if (event.type != damage_event_base + XDamageNotify) return false;
            XDamageSubtract(display, damage, None, None);
            double since_start = 0;
            if (!look(when, &since_start, shown)) return false;
            seen_at = when;
            return true;
        });
        return seen_at;
    };

    if (board) {
        // The pointer over cell (10, 10): the click lands there, and keys go to the window
        // under the pointer (the server's focus, with no window manager).
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        const int scale = program_scale();
        XTranslateCoordinates(display, window, root, board->centre_x(10) * scale + scale / 2,
                              board->centre_y(10) * scale + scale / 2, &x, &y, &child);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XSync(display, False);
        bool ready = true;
        if (move == Move::keys) {
            // The first arrow key shows the cursor on (10, 10), which then counts as marked.
            XDamageSubtract(display, damage, None, None);
            press_key(display, XK_Right);
            ready = seen(marked_at_least(1)).has_value();
        }
        // The reply is visible once a second cell shows a mark. What was drawn before the press
        // is let through and its reports dropped, so that no earlier report times the reply.
        XDamageSubtract(display, damage, None, None);
        XSync(display, True);
        const Clock::time_point pressed = Clock::now();
        if (move == Move::keys) {
            press_key(display, XK_Return);
        } else {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
        }
        if (const std::optional<Clock::time_point> when = seen(marked_at_least(2)); ready && when)
            result.reply_ms = milliseconds_between(pressed, *when);
    }

    if (damage != 0) XDamageDestroy(display, damage);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peak_mebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    XSelectInput(display, root, NoEventMask);
    return result;
}

// The program's window may vanish while we look at it: that ends a look, not the probe.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

double median(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && std::string(argv[3]) != "keys")) {
        std::fprintf(stderr, "usage: %s PROGRAM [RUNS] [keys]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    const bool keys = argc == 4;
    if (access(program.c_str(), X_OK) != 0 || runs < 1) {
        std::fprintf(stderr, "%s: cannot run %s %d times\n", argv[0], program.c_str(), runs);
        return 2;
    }
    desktop::XvfbServer server;
    if (!server.started()) {
        std::fprintf(stderr, "%s: Xvfb did not start\n", argv[0]);
        return 1;
    }
    setenv("DISPLAY", server.display_name().c_str(), 1);
    XSetErrorHandler(ignore_x_error);
    Display* display = XOpenDisplay(server.display_name().c_str());
    int damage_event_base = 0;
    int damage_error_base = 0;
    int xtest_event = 0;
    int xtest_error = 0;
    int major = 0;
    int minor = 0;
    if (display == nullptr ||
        !XDamageQueryExtension(display, &damage_event_base, &damage_error_base) ||
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
        std::fprintf(stderr, "%s: the X server lacks DAMAGE or XTEST\n", argv[0]);
        return 1;
    }

    std::vector<double> first_board;
    std::vector<double> click_reply;
    std::vector<double> key_reply;
    std::vector<double> peak;
    for (int run = 1; run <= runs; ++run) {
        const RunResult result = run_once(display, program, damage_event_base, Move::click);
        std::printf(
            "run %2d: first full board %7.1f ms   click reply %6.2f ms   peak RSS %6.1f MiB\n", run,
            result.first_board_ms, result.reply_ms, result.peak_mebibytes);
        first_board.push_back(result.first_board_ms);
        click_reply.push_back(result.reply_ms);
        peak.push_back(result.peak_mebibytes);
        if (!keys) continue;
        const RunResult by_keys = run_once(display, program, damage_event_base, Move::keys);
        std::printf(
            "run %2d: first full board %7.1f ms   key reply   %6.2f ms   peak RSS %6.1f MiB\n", run,
            by_keys.first_board_ms, by_keys.reply_ms, by_keys.peak_mebibytes);
        key_reply.push_back(by_keys.reply_ms);
    }
    std::printf("median of %d: first full board %.1f ms, click reply %.2f ms, peak RSS %.1f MiB\n",
                runs, median(first_board), median(click_reply), median(peak));
    if (keys) std::printf("median of %d: key reply %.2f ms\n", runs, median(key_reply));
    XCloseDisplay(display);
    return median(first_board) < 0 ? 1 : 0;
}
