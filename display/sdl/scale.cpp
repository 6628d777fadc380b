// The choice of the desktop's integer scale (scale.h).
#include "display/sdl/scale.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace sdl_backend {
namespace {

// An empty setting counts as unset.
bool is_set(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// The whole number `text` spells, digits only; false for anything else or out of range.
bool whole_number(const char* text, long* value) {
    if (!is_set(text)) return false;
    for (const char* at = text; *at != '\0'; ++at)
        if (*at < '0' || *at > '9') return false;
    // strtol reports overflow only through errno, so errno is cleared first; a very long run of
    // digits then gives false.
    errno = 0;
    *value = std::strtol(text, nullptr, 10);
    return errno == 0;
}

} // namespace

ScaleChoice choose_scale(const char* tirrel_scale, const char* gdk_scale, const char* xft_dpi) {
    ScaleChoice choice;
    long value = 0;
    // A TIRREL_SCALE that is present, even empty, decides alone: a bad one sets error and leaves
    // scale at 1.
    if (tirrel_scale != nullptr) {
        if (whole_number(tirrel_scale, &value) && value >= min_scale && value <= max_scale)
            choice.scale = static_cast<int>(value);
        else
            choice.error = std::string("TIRREL_SCALE must be a whole number from 1 to 4, not \"") +
                           tirrel_scale + "\"";
        return choice;
    }
    // GDK_SCALE is capped, not refused: "6" gives 4, while "0" falls through to Xft.dpi.
    if (whole_number(gdk_scale, &value) && value >= min_scale) {
        choice.scale = static_cast<int>(std::min<long>(value, max_scale));
        return choice;
    }
    if (is_set(xft_dpi)) {
        char* end = nullptr;
        errno = 0;
        const double dpi = std::strtod(xft_dpi, &end);
        // The whole text must be a number of at least 96; "144" gives 1.5, truncated to 1, and
        // "500" gives 5, capped at 4.
        if (errno == 0 && end != xft_dpi && *end == '\0' && dpi >= 96 && dpi < 96.0 * 1000)
            choice.scale = std::min(static_cast<int>(dpi / 96), max_scale);
    }
    return choice;
}

std::string xft_dpi_of(const char* resources) {
    if (resources == nullptr) return {};
    static constexpr char name[] = "Xft.dpi";
    const char* line = resources;
    while (*line != '\0') {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) end = line + std::strlen(line);
        const char* at = line;
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        const size_t length = sizeof name - 1;
        // The line must be longer than the name, so a bare "Xft.dpi" is skipped; a longer name
        // fails the colon test.
        if (static_cast<size_t>(end - at) > length && std::strncmp(at, name, length) == 0) {
            at += length;
            while (at < end && (*at == ' ' || *at == '\t'))
                ++at;
            if (at < end && *at == ':') {
                ++at;
                while (at < end && (*at == ' ' || *at == '\t'))
                    ++at;
                const char* value_end = end;
                // Trailing blanks and a carriage return are trimmed, so "Xft.dpi:\t96\r" gives
                // "96".
                while (value_end > at &&
                       (value_end[-1] == ' ' || value_end[-1] == '\t' || value_end[-1] == '\r'))
                    --value_end;
                return std::string(at, value_end);
            }
        }
        line = *end == '\n' ? end + 1 : end;
    }
    return {};
}

std::string read_xft_dpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    // The string is copied before the connection it belongs to is closed.
    std::string dpi = xft_dpi_of(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

} // namespace sdl_backend
