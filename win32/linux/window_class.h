// The record behind a window class and its lookup (window_class.cpp), for the files that
// create windows of a class or read its data.
#pragma once

#include <string>
#include <vector>

#include "win32/win32_api.h"

namespace subset {

struct WindowClass {
    std::string name; // as registered: what GetClassNameA reports
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON small_icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menu_name;
    ATOM atom = 0;
    bool built_in = false;
    std::vector<BYTE> extra; // class extra bytes
};

// The class of a name or atom (MAKEINTATOM), registered or built in; null when none.
WindowClass* find_class(LPCSTR name_or_atom);

} // namespace subset
