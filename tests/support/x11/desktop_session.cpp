// Runs programs on a private Xvfb server and looks at their windows as a person would.
#include "tests/support/x11/desktop_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// The process environment, copied for children before their own changes are applied.
extern char** environ;

namespace desktop {
namespace {

void sleep_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The child gets the parent's environment with `changes` applied.
std::vector<std::string> environment_with(const Environment& changes) {
    // A parent entry whose name matches any change is dropped and the change appended, so a change
    // replaces rather than doubles a variable: DISPLAY=:0 with change {DISPLAY, ":5"} gives only
    // DISPLAY=:5. An entry without '=' uses its whole text as the name.
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& change : changes)
            replaced = replaced || change.first == name;
        if (!replaced) result.push_back(text);
    }
    for (const auto& change : changes)
        result.push_back(change.first + "=" + change.second);
    return result;
}

// The pointers point into `strings`, which must outlive the result and not be resized; the
// trailing nullptr ends the array as exec requires.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// A window that vanishes while we look at it must fail the look, not end the test process.
int ignore_x_error(Display*, XErrorEvent*) {
    // Returning 0 makes Xlib go on after a protocol error; its default handler exits the process.
    return 0;
}

} // namespace

// Writes the header, then three bytes per pixel (red, green, blue), dropping each pixel's top
// byte; false when opening or any write failed.
bool Image::save_ppm(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << " " << height << "\n255\n";
    for (const uint32_t pixel : pixels) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        file.write(rgb, 3);
    }
    return static_cast<bool>(file);
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const Environment& environment, const std::string& output_file) {
    // The argument and environment arrays are built before fork, so the child only redirects
    // streams and calls exec.
    std::vector<std::string> argument_strings = arguments;
    std::vector<char*> argv = pointers_to(argument_strings);
    std::vector<std::string> environment_strings = environment_with(environment);
    std::vector<char*> envp = pointers_to(environment_strings);
    // Taken before fork so the child can tell whether this process died before the death signal
    // was set.
    const pid_t parent = getpid();
    // A failed fork leaves pid_ at -1, which the other methods treat as no process.
    pid_ = fork();
    if (pid_ == 0) {
        // The child is sent SIGKILL when the thread that forked it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent already died between fork and prctl, no signal will come, so the child
        // gives up with 127.
        if (getppid() != parent) _exit(127);
        // The child reads /dev/null, never the test's input.
        const int null_input = open("/dev/null", O_RDONLY);
        if (null_input >= 0) dup2(null_input, STDIN_FILENO);
        if (!output_file.empty()) {
            const int output = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (output >= 0) {
                // Output and errors share one file; if it cannot be opened, the inherited streams
                // stay.
                dup2(output, STDOUT_FILENO);
                dup2(output, STDERR_FILENO);
            }
        }
        // execvpe searches PATH and returns only on failure; _exit(127) then leaves without
        // running the parent's exit handlers or flushing its copied buffers.
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // A process that never started or has already been reaped needs nothing.
    if (pid_ <= 0 || !running()) return;
    // Asks politely, allows 3 s, then forces it with SIGKILL and reaps it so no zombie is left.
    kill(pid_, SIGTERM);
    if (!wait_for_exit(3000)) {
        kill(pid_, SIGKILL);
        wait_for_exit(3000);
    }
}

bool ChildProcess::running() {
    // A timeout of 0 makes wait_for_exit poll exactly once.
    return pid_ > 0 && !wait_for_exit(0);
}

std::optional<int> ChildProcess::wait_for_exit(int timeout_ms) {
    // The code is kept because a process can be reaped only once; a second waitpid on it would
    // fail.
    if (exit_code_ || pid_ <= 0) return exit_code_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
        int status = 0;
        // WNOHANG returns at once; the loop polls every 5 ms until the deadline.
        const pid_t result = waitpid(pid_, &status, WNOHANG);
        if (result == pid_) {
            // Killed by a signal, the process has no exit status, hence -1.
            exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return exit_code_;
        }
        // A waitpid error (for example, no such child) gives nothing, like a timeout.
        if (result < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        sleep_ms(5);
    }
}

double ChildProcess::processor_seconds() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: fields are counted from the closing parenthesis.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " puts the reader on field 3, the state: "123 (my game) S 1 ..." starts at "S".
    // Fields 14 and 15 are user and system time in clock ticks.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    // Example: 150 user plus 50 system ticks at 100 ticks a second give 2.0 s. An unreadable file
    // has no ')' and gives -1.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

XvfbServer::XvfbServer(int width, int height, int depth, ServerReset reset) {
    // Xvfb picks a free display number itself and writes it to this pipe once it accepts
    // connections, which also tells us when it is ready.
    int pipe_ends[2];
    // On failure display_name_ stays empty and started() is false.
    if (pipe(pipe_ends) != 0) return;
    // The read end is closed on exec so Xvfb does not inherit it; the write end must survive exec
    // for -displayfd.
    fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
    const std::string screen =
        std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::vector<std::string> arguments{"Xvfb",      "-displayfd", std::to_string(pipe_ends[1]),
                                       "-screen",   "0",          screen,
                                       "-nolisten", "tcp"};
    if (reset == ServerReset::never) arguments.push_back("-noreset");
    server_.emplace(arguments, Environment{}, "/dev/null");
    // With the parent's write end closed, read sees end of file if Xvfb dies without writing.
    close(pipe_ends[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{pipe_ends[0], POLLIN, 0};
        // Waits 100 ms at a time and stops early if the server has exited.
        if (poll(&waiting, 1, 100) <= 0) {
            if (!server_->running()) break;
            continue;
        }
        char character = 0;
        // End of file or an error stops with an empty display name.
        if (read(pipe_ends[0], &character, 1) != 1) break;
        // Xvfb writes the number's digits, then a newline: "5\n" gives ":5".
        if (character == '\n') {
            display_name_ = ":" + number;
            break;
        }
        number += character;
    }
    close(pipe_ends[0]);
}

// Destroying server_ stops Xvfb through ChildProcess's destructor.
XvfbServer::~XvfbServer() = default;

XClient::XClient(const std::string& display_name) {
    // The handler is process-wide and covers every later Xlib call, not only this connection.
    XSetErrorHandler(ignore_x_error);
    // Null when the server cannot be reached; every method checks it.
    display_ = XOpenDisplay(display_name.c_str());
}

XClient::~XClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned long XClient::find_window(pid_t pid, int timeout_ms) {
    if (display_ == nullptr) return 0;
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // A do-while, so a timeout of 0 still searches once.
    do {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // Only direct children of the root are searched: top-level windows with no window manager
        // reparenting them.
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0;
                unsigned long remaining = 0;
                unsigned char* data = nullptr;
                // One 32-bit item is read; Xlib hands format-32 data back as longs, hence the
                // unsigned long cast below.
                if (XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL,
                                       &type, &format, &items, &remaining, &data) == Success &&
                    data != nullptr && items == 1 && format == 32) {
                    XWindowAttributes attributes{};
                    // IsViewable needs the window and all its ancestors mapped, so an unmapped
                    // window of the process is skipped.
                    if (static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
                        XGetWindowAttributes(display_, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[i];
                }
                // The property and, below, the child list are freed on every pass, found or not.
                if (data != nullptr) XFree(data);
            }
            if (children != nullptr) XFree(children);
        }
        if (found != 0) return found;
        sleep_ms(10);
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

XClient::TextProperty XClient::text_property(unsigned long window, const char* property) {
    TextProperty text;
    if (display_ == nullptr) return text;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so at most 4096 bytes are read; any type is accepted but only
    // 8-bit data.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &items, &remaining, &data) == Success &&
        data != nullptr && format == 8) {
        // For 8-bit data, items is the byte count; assigning by length keeps embedded NULs and
        // needs no terminator.
        text.bytes.assign(reinterpret_cast<char*>(data), items);
        char* type_name = XGetAtomName(display_, type);
        if (type_name != nullptr) {
            text.type = type_name;
            XFree(type_name);
        }
    }
    if (data != nullptr) XFree(data);
    return text;
}

Rect XClient::window_rect(unsigned long window) {
    XWindowAttributes attributes{};
    // A gone window gives an all-zero Rect, which is empty().
    if (display_ == nullptr || !XGetWindowAttributes(display_, window, &attributes)) return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's origin to root coordinates; width and height are the inside size
    // without border. A 640x480 window at (100,50) gives {100, 50, 740, 530}.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

unsigned long XClient::root_window() const {
    return display_ != nullptr ? DefaultRootWindow(display_) : 0;
}

Image XClient::capture(unsigned long window) {
    return capture_window(display_, window);
}

Image capture_window(::_XDisplay* display, unsigned long window) {
    Image image;
    XWindowAttributes attributes{};
    // A missing connection or gone window gives an empty image.
    if (display == nullptr || !XGetWindowAttributes(display, window, &attributes)) return image;
    XImage* shot =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    // The usual visual, 8 bits a channel in 32-bit pixels of this machine's byte order, is read
    // a row at a time: the start-up probe looks at every frame while the program draws.
    const bool native_rgb =
        shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 && shot->green_mask == 0xFF00 &&
        shot->blue_mask == 0xFF &&
        (shot->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    // Otherwise each channel as the screen's visual lays it out (8 bits each at depth 24, 10 at
    // depth 30, 5 or 6 at depth 16), scaled to 8 bits.
    const unsigned long masks[] = {shot->red_mask, shot->green_mask, shot->blue_mask};
    for (int y = 0; y < image.height; ++y) {
        if (native_rgb) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                shot->data + static_cast<size_t>(y) * shot->bytes_per_line);
            for (int x = 0; x < image.width; ++x)
                image.pixels[static_cast<size_t>(y) * image.width + x] = row[x] & 0xFFFFFFu;
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            uint32_t colour = 0;
            for (const unsigned long mask : masks) {
                if (mask == 0) continue;
                // The shift moves the channel to bit 0 and largest is its top value; the rounding
                // scales it to 0–255. For a 16-bit red mask 0xF800: shift 11, largest 31, and
                // value 16 gives (16*255+15)/31 = 132.
                const int shift = __builtin_ctzl(mask);
                const unsigned long largest = mask >> shift;
                const unsigned long value = (pixel & mask) >> shift;
                // Channels are shifted in red, green, blue order, giving 0x00RRGGBB.
                colour = colour << 8 | static_cast<uint32_t>((value * 255 + largest / 2) / largest);
            }
            image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
        }
    }
    // Freed only after its pixels have been copied.
    XDestroyImage(shot);
    return image;
}

bool XClient::request_close(unsigned long window) {
    if (display_ == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window, as a window
    // manager's close request does.
    const Status sent = XSendEvent(display_, window, False, NoEventMask, &event);
    // XSync makes the request reach the server before returning; true only means it was sent, not
    // that the program closed.
    XSync(display_, False);
    return sent != 0;
}

bool pointer_at(const std::string& display_name, unsigned long window, int x, int y, bool click) {
    // The coordinates are relative to the window; --sync waits until the pointer has got there.
    std::vector<std::string> arguments{
        "xdotool",         "mousemove",      "--sync", "--window", std::to_string(window),
        std::to_string(x), std::to_string(y)};
    // xdotool chains commands, so "click 1" follows the move in the same run.
    if (click) arguments.insert(arguments.end(), {"click", "1"});
    ChildProcess xdotool(arguments, {{"DISPLAY", display_name}});
    // If xdotool is still running after 10 s, this gives false and the ChildProcess destructor
    // stops it.
    const std::optional<int> code = xdotool.wait_for_exit(10000);
    return code && *code == 0;
}

bool keys_to(const std::string& display_name, unsigned long window,
             const std::vector<std::string>& keys) {
    // The focus is set and awaited before the keys, which are sent 20 ms apart.
    std::vector<std::string> arguments{"xdotool", "windowfocus", "--sync", std::to_string(window),
                                       "key",     "--delay",     "20"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    ChildProcess xdotool(arguments, {{"DISPLAY", display_name}});
    const std::optional<int> code = xdotool.wait_for_exit(10000);
    return code && *code == 0;
}

bool XClient::set_resources(const std::string& resources) {
    if (display_ == nullptr) return false;
    // Replaces any resources already set; only programs that connect afterwards read them, and
    // XSync makes sure the property is set before returning.
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display_, False);
    return true;
}

} // namespace desktop
