// The display core: what every backend shares, and the driver interface each backend fills in.
// The core owns the top-level windows (their list, lookup, framebuffers and places), clips what
// is presented, decides when shown windows go on the screen and runs the wait for input; it
// implements every display_* function of display.h. A backend (SDL, the page, headless) is a
// driver: it stores only its own data beside each window and makes the calls only it can make.
//
// Drivers speak in native units: the rectangles they are handed and the points they report are
// those of their own screen. A native pixel is a framebuffer pixel times the driver's integer
// scale (1 but on high-density desktops); the core is the one place that converts between the
// two (to_native, reported events), so that the subset and the program never see the scale.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/display.h"
#include "display/framebuffer.h"

namespace display_core {

// A driver's own data for one window (its SDL window, its canvas), kept by the core beside the
// window and destroyed with it.
class DriverWindow {
  public:
    virtual ~DriverWindow() = default;
};

// A top-level window as the core keeps it.
struct Window {
    DisplayWindow identity = nullptr;
    Framebuffer* framebuffer = nullptr;
    DisplayPoint origin; // where the framebuffer's top left lies on the screen
    DisplaySize size;    // the framebuffer's, as last given to the core
    // Where the driver last reported the window's top left (native). A window manager may put
    // it between two multiples of the scale; as long as the subset keeps the place that became,
    // the window stays exactly there rather than being moved back onto a multiple.
    DisplayPoint reported_origin;
    bool origin_reported = false;
    bool shown = false;  // as the subset sees it
    bool mapped = false; // on the screen: from the first wait for input after it was shown
    std::unique_ptr<DriverWindow> driver;

    // Where the window lies on the screen, in native units.
    DisplayRect place() const;
};

// How a driver's sleep ended (Driver::sleep).
enum class Wake {
    look,     // something may be pending: look again
    reported, // input was reported while sleeping (the headless idle handler)
    never,    // nothing can arrive: the wait ends with nothing reported
};

// The calls only a backend can make. The core calls them with windows it has already placed,
// clipped and converted to native units.
class Driver {
  public:
    virtual ~Driver() = default;

    // The native screen's size; false when the backend has no screen of its own.
    virtual bool screen_size(DisplaySize* size) = 0;

    // How many native pixels a framebuffer pixel spans each way: each is shown as a block of
    // scale x scale. Asked before the first window is created and whenever the core converts;
    // a driver chooses it once and keeps it.
    virtual int scale() { return 1; }

    // A window came into being at `place` (native), not shown: the driver's data for it.
    virtual std::unique_ptr<DriverWindow> create_window(Window& window,
                                                        const DisplayRect& place) = 0;
    // Put on the screen (the first wait after the program showed it) or taken off.
    virtual void map_window(Window& window, bool mapped) = 0;
    // The window moved or changed size: its new place (native).
    virtual void place_window(Window& window, const DisplayRect& place) = 0;
    virtual void title_window(Window& window, const char* title) = 0;
    // Called before the core forgets the window.
    virtual void destroy_window(Window& window) = 0;

    // Show `area` of a mapped window's framebuffer: in framebuffer pixels, inside the
    // framebuffer and never empty. It lies at to_native(area) of the window's native place,
    // each pixel a block of scale() x scale().
    virtual void present(Window& window, const DisplayRect& area) = 0;

    // Report the pending events through display_core::report; true when at least one became
    // input (or a change the program must see). Events that mean nothing to the program do not
    // count.
    virtual bool report_pending() = 0;
    // Sleep, using no processor time, until something may be pending.
    virtual Wake sleep() = 0;

    virtual void beep(uint32_t frequency, uint32_t duration) = 0;
};

// The linked backend's driver, defined by the backend (exactly one is linked into a program).
Driver& driver();

// The windows in creation order. Their addresses stay put until they are destroyed.
const std::vector<std::unique_ptr<Window>>& windows();
Window* find(DisplayWindow identity);

// A framebuffer rectangle in native units.
DisplayRect to_native(const DisplayRect& rect);

// Native points and sizes in framebuffer units: divided by the scale, rounded down (towards
// minus infinity, so a point just left of or above a window stays outside it).
DisplayPoint from_native(DisplayPoint point);
DisplaySize from_native(DisplaySize size);

// Hands an event a driver saw to the subset: `window` is the core's window it belongs to (or
// none, for a point of the screen), the points and sizes native.
void report(Window* window, DisplayEvent event);

// The screen of a backend without one of its own (headless, the page): windows and menus are
// laid out there as on a common desktop.
constexpr DisplaySize default_screen_size{1920, 1080};

} // namespace display_core
