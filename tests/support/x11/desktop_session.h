// Runs programs on a private Xvfb server and looks at their windows as a person would:
// screenshots, clicks through xdotool, and the close request of a window manager.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay; // Xlib's connection, kept out of the tests' namespace

namespace desktop {

// Pixels 0x00RRGGBB, row by row from the top left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Writes a binary PPM (view it, or convert it with ImageMagick, when a test fails).
    bool save_ppm(const std::string& path) const;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0; // exclusive
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// Extra environment variables for a child process, as name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// A child process that dies with its parent, so a failed test leaves nothing behind.
class ChildProcess {
  public:
    // Standard output and error go to `output_file` when one is named.
    ChildProcess(const std::vector<std::string>& arguments, const Environment& environment,
                 const std::string& output_file = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code once the process has ended within `timeout_ms`; -1 for a signal;
    // nothing when it is still running.
    std::optional<int> wait_for_exit(int timeout_ms);
    // User and system processor time used so far, in seconds.
    double processor_seconds() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

// Whether the server resets when its last client leaves (Xvfb's default) or never does.
enum class ServerReset { never, when_last_client_leaves };

// An Xvfb server on a display number that was free, for the life of the object, with one
// screen of the given size and depth in bits.
class XvfbServer {
  public:
    explicit XvfbServer(int width = 1920, int height = 1080, int depth = 24,
                        ServerReset reset = ServerReset::never);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool started() const { return !display_name_.empty(); }
    const std::string& display_name() const { return display_name_; } // ":N"

  private:
    std::string display_name_;
    std::optional<ChildProcess> server_;
};

// One client connection to the server, for looking at and talking to other clients' windows.
class XClient {
  public:
    explicit XClient(const std::string& display_name);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    // The mapped top-level window of process `pid`, waiting up to `timeout_ms` for it; 0 if none.
    unsigned long find_window(pid_t pid, int timeout_ms);
    // A text property of a window as stored: its type's name and its bytes. The title is
    // "_NET_WM_NAME" (for window managers of today) and "WM_NAME" (for older ones).
    struct TextProperty {
        std::string type;
        std::string bytes;
    };
    TextProperty text_property(unsigned long window, const char* property);
    // The window's inside size (what the program draws), and its place on the screen.
    Rect window_rect(unsigned long window);
    Image capture(unsigned long window);
    // The screen's root window: captured, it shows every window where it is on the screen,
    // menus that a program opens as windows of their own included.
    unsigned long root_window() const;
    // What a window manager sends when its close button is pressed: WM_DELETE_WINDOW.
    bool request_close(unsigned long window);
    // Sets the server's resources (the root window's RESOURCE_MANAGER, as xrdb does), which
    // programs read when they connect: "name:\tvalue" lines.
    bool set_resources(const std::string& resources);

  private:
    ::_XDisplay* display_ = nullptr;
};

// A screenshot of `window` over any connection to its server (XClient::capture over its own);
// empty when the window is gone.
Image capture_window(::_XDisplay* display, unsigned long window);

// Runs xdotool on the display: moves the pointer to a point of `window` and clicks
// (button 1), or only moves it when `click` is false. True when xdotool succeeded.
bool pointer_at(const std::string& display_name, unsigned long window, int x, int y, bool click);

// Runs xdotool on the display: gives `window` the keyboard focus and presses and lets go each
// of `keys` in turn, named as xdotool names them ("Right", "Return", "ctrl+Home"). True when
// xdotool succeeded.
bool keys_to(const std::string& display_name, unsigned long window,
             const std::vector<std::string>& keys);

} // namespace desktop
