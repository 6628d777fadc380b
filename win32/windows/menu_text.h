// Menu texts on Windows: the toolkit's texts are UTF-8 bytes, Windows menus keep UTF-16.
//
// An ANSI menu call would show the bytes of a UTF-8 letter outside ASCII (the Cyrillic "х" of
// "10х10") as two letters of the ANSI code page. These calls hand a text that is valid UTF-8
// to the UTF-16 menu calls instead, which show it as written on every system and need no
// process-wide code page (no manifest). A text that is not valid UTF-8 is taken to be in the
// ANSI code page and goes to the ANSI call unchanged, as before. Entries that hold no text
// (separators, bitmaps, owner-drawn entries) pass their value through untouched.
#pragma once

#include <string>

#include "win32/win32_api.h"

namespace windows_menu_text {

// `text` as UTF-16 when it is valid UTF-8 (an empty text included); false otherwise.
inline bool utf8_to_utf16(const char* text, std::wstring* wide) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide->assign(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide->data(), length) !=
        length)
        return false;
    wide->resize(static_cast<size_t>(length - 1)); // without the terminating zero
    return true;
}

// True when `flags` make the entry's last argument a text rather than a handle or a value.
inline bool holds_text(UINT flags, const char* text) {
    return text != nullptr && (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) == 0;
}

} // namespace windows_menu_text

// InsertMenuA with the text shown as the UTF-8 it is written in.
inline BOOL insert_menu_utf8(HMENU menu, UINT position, UINT flags, UINT_PTR item,
                             const char* text) {
    std::wstring wide;
    if (windows_menu_text::holds_text(flags, text) && windows_menu_text::utf8_to_utf16(text, &wide))
        return InsertMenuW(menu, position, flags, item, wide.c_str());
    return InsertMenuA(menu, position, flags, item, text);
}

// AppendMenuA with the text shown as the UTF-8 it is written in.
inline BOOL append_menu_utf8(HMENU menu, UINT flags, UINT_PTR item, const char* text) {
    std::wstring wide;
    if (windows_menu_text::holds_text(flags, text) && windows_menu_text::utf8_to_utf16(text, &wide))
        return AppendMenuW(menu, flags, item, wide.c_str());
    return AppendMenuA(menu, flags, item, text);
}
