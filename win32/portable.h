// What the code above the seam needs that the platforms do not give in the same way: the
// export mark of the game's operations, menu texts in UTF-8, the local time, and the end of a
// line written to standard output. Everything that tests which platform it runs on stays here.
#pragma once

#include <ctime>

#include "win32/win32_api.h"

#ifdef _WIN32

// Exported so that the five operations appear in the executable's export table.
#define TIRREL_EXPORT __declspec(dllexport)

// Menu texts are UTF-8; Windows shows them through its UTF-16 menu calls.
#include "win32/windows/menu_text.h"

// The line end printed to standard output: in text mode Windows adds the carriage return.
constexpr const char* console_line_end = "\n";

inline bool local_time(const std::time_t* time, std::tm* local) {
    return localtime_s(local, time) == 0;
}

#else

// Exported so that the five operations appear in the executable's dynamic symbol table.
#define TIRREL_EXPORT __attribute__((visibility("default")))

// The "A" calls of our own layer take UTF-8 as they are.
inline BOOL insert_menu_utf8(HMENU menu, UINT position, UINT flags, UINT_PTR item,
                             const char* text) {
    return InsertMenuA(menu, position, flags, item, text);
}
inline BOOL append_menu_utf8(HMENU menu, UINT flags, UINT_PTR item, const char* text) {
    return AppendMenuA(menu, flags, item, text);
}

// The line end printed to standard output: a carriage return and a line feed, as Windows
// writes them.
constexpr const char* console_line_end = "\r\n";

inline bool local_time(const std::time_t* time, std::tm* local) {
    return localtime_r(time, local) != nullptr;
}

#endif
