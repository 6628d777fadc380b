// Window classes: registration, lookup by name or atom, class data, and the built-in classes
// "Static" and "ScrollBar".
//
// Notes: class names are unique per process whatever the instance handle; a program may
// register a name that a built-in class has, which then hides the built-in one.
#include "win32/linux/window_class.h"

#include <cstring>
#include <memory>
#include <vector>

#include "win32/linux/scroll_bar.h"
#include "win32/linux/static_control.h"
#include "win32/linux/system.h"
#include "win32/linux/window.h"

namespace subset {
namespace {

// Classes live as long as the process (windows point at them); unregistered ones stay
// allocated but leave the name table.
struct ClassTable {
    std::vector<std::unique_ptr<WindowClass>> all;
    // Newest entries are at the back, so find_class's reverse walk lets a program class registered
    // later hide a built-in class of the same name. Names are erased from here on unregistration,
    // but never from all.
    std::vector<WindowClass*> registered; // searched newest first
    // Atoms are handed out in increasing order from this value and are never reused, even after a
    // class is unregistered. The built-in classes take the first two atoms, because find_class and
    // RegisterClassExA call ensure_built_in_classes before anything else is added.
    ATOM next_atom = 0xC000;
};

// A function-local static is built on the first call, whatever order static objects in other files
// are initialised in.
ClassTable& classes() {
    static ClassTable table;
    return table;
}

// The comparison ignores case for ASCII letters only, and every other byte must match exactly, so
// "static" matches "Static". Lengths are compared first, so strings of different length never
// reach the byte loop.
bool same_name(const std::string& left, const char* right) {
    size_t length = std::strlen(right);
    if (left.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char a = static_cast<unsigned char>(left[i]);
        unsigned char b = static_cast<unsigned char>(right[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Copies the prototype, gives it the next atom and zeroed class extra bytes sized from class_extra
// (a negative count gives none), then makes it both owned and findable. No duplicate check is done
// here; RegisterClassExA does that before calling.
WindowClass* add_class(const WindowClass& prototype) {
    ClassTable& table = classes();
    auto entry = std::make_unique<WindowClass>(prototype);
    entry->atom = table.next_atom++;
    entry->extra.assign(static_cast<size_t>(entry->class_extra > 0 ? entry->class_extra : 0), 0);
    WindowClass* result = entry.get();
    table.all.push_back(std::move(entry));
    table.registered.push_back(result);
    return result;
}

// Registers "Static" and "ScrollBar" once per process, whichever of find_class or RegisterClassExA
// runs first.
void ensure_built_in_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    WindowClass static_class;
    static_class.name = "Static";
    static_class.style = CS_DBLCLKS | CS_PARENTDC;
    static_class.procedure = static_procedure;
    static_class.built_in = true;
    static_class.cursor = LoadCursorA(nullptr, IDC_ARROW);
    add_class(static_class);
    WindowClass scroll_class;
    scroll_class.name = "ScrollBar";
    scroll_class.style = CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
    scroll_class.procedure = scroll_bar_procedure;
    scroll_class.built_in = true;
    scroll_class.cursor = LoadCursorA(nullptr, IDC_ARROW);
    add_class(scroll_class);
}

// Accepts a real string pointer, or an atom made with MAKEINTATOM whose low word is non-zero; atom
// 0 never names a class.
bool valid_name_pointer(LPCSTR name) {
    return name != nullptr && (IS_INTRESOURCE(name) ? LOWORD(name) != 0 : true);
}

// Reads and writes of class data by index; false for an unknown index.
bool class_value(WindowClass& window_class, int index, LONG_PTR* value) {
    // Named indices read fields of the record. The menu name always reads as 0, because only a
    // string copy is kept and no pointer is handed out. Any other index is taken as a byte offset
    // into the class extra bytes.
    switch (index) {
    case GCLP_HBRBACKGROUND:
        *value = reinterpret_cast<LONG_PTR>(window_class.background);
        return true;
    case GCLP_HCURSOR:
        *value = reinterpret_cast<LONG_PTR>(window_class.cursor);
        return true;
    case GCLP_HICON:
        *value = reinterpret_cast<LONG_PTR>(window_class.icon);
        return true;
    case GCLP_HICONSM:
        *value = reinterpret_cast<LONG_PTR>(window_class.small_icon);
        return true;
    case GCLP_HMODULE:
        *value = reinterpret_cast<LONG_PTR>(window_class.instance);
        return true;
    case GCLP_WNDPROC:
        *value = reinterpret_cast<LONG_PTR>(window_class.procedure);
        return true;
    case GCLP_MENUNAME:
        *value = 0;
        return true;
    case GCL_STYLE:
        *value = static_cast<LONG_PTR>(window_class.style);
        return true;
    case GCL_CBWNDEXTRA:
        *value = window_class.window_extra;
        return true;
    case GCL_CBCLSEXTRA:
        *value = window_class.class_extra;
        return true;
    case GCW_ATOM:
        *value = window_class.atom;
        return true;
    default:
        break;
    }
    // Example with cbClsExtra 16 and an 8-byte LONG_PTR: offsets 0 through 8 succeed, and offset 9
    // fails because 9 + 8 > 16.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window_class.extra.size()) {
        std::memcpy(value, window_class.extra.data() + index, sizeof(LONG_PTR));
        return true;
    }
    return false;
}

bool set_class_value(WindowClass& window_class, int index, LONG_PTR value) {
    // Only the handles, the procedure and the style can be written. Any other named index falls
    // through to the extra-byte offset check.
    switch (index) {
    case GCLP_HBRBACKGROUND:
        window_class.background = reinterpret_cast<HBRUSH>(value);
        return true;
    case GCLP_HCURSOR:
        window_class.cursor = reinterpret_cast<HCURSOR>(value);
        return true;
    case GCLP_HICON:
        window_class.icon = reinterpret_cast<HICON>(value);
        return true;
    case GCLP_HICONSM:
        window_class.small_icon = reinterpret_cast<HICON>(value);
        return true;
    case GCLP_HMODULE:
        window_class.instance = reinterpret_cast<HINSTANCE>(value);
        return true;
    case GCLP_WNDPROC:
        window_class.procedure = reinterpret_cast<WNDPROC>(value);
        return true;
    case GCL_STYLE:
        window_class.style = static_cast<UINT>(value);
        return true;
    default:
        break;
    }
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window_class.extra.size()) {
        std::memcpy(window_class.extra.data() + index, &value, sizeof(LONG_PTR));
        return true;
    }
    return false;
}

WindowClass* class_of_window(HWND handle) {
    // find_window sets ERROR_INVALID_WINDOW_HANDLE on a bad handle, so callers that return 0 on
    // null leave that error in place.
    Window* window = find_window(handle);
    return window ? window->window_class : nullptr;
}

// Shared by SetClassLongPtrA and the pointer-sized path of SetClassLongA. The old value is read
// first, so an index that cannot be read is refused before anything is written.
ULONG_PTR swap_class_value(HWND handle, int index, LONG_PTR value) {
    WindowClass* window_class = class_of_window(handle);
    if (!window_class) return 0;
    LONG_PTR previous = 0;
    // The atom and both extra-byte counts can be read but are refused for writing. So is the menu
    // name, which class_value reads but set_class_value rejects. Success clears the last error, so
    // a previous value of 0 can be told apart from failure.
    if (!class_value(*window_class, index, &previous) || index == GCW_ATOM ||
        index == GCL_CBWNDEXTRA || index == GCL_CBCLSEXTRA ||
        !set_class_value(*window_class, index, value)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
    }
    set_last_error(ERROR_SUCCESS);
    return static_cast<ULONG_PTR>(previous);
}

} // namespace

// Atoms compare by their low word and names compare case-insensitively. Example: after a program
// registers "static", find_class("Static") returns the program's class rather than the built-in
// one.
WindowClass* find_class(LPCSTR name_or_atom) {
    ensure_built_in_classes();
    if (!valid_name_pointer(name_or_atom)) return nullptr;
    ClassTable& table = classes();
    for (auto it = table.registered.rbegin(); it != table.registered.rend(); ++it) {
        WindowClass* candidate = *it;
        if (IS_INTRESOURCE(name_or_atom) ? candidate->atom == LOWORD(name_or_atom)
                                         : same_name(candidate->name, name_or_atom))
            return candidate;
    }
    return nullptr;
}

} // namespace subset

using namespace subset;

ATOM RegisterClassExA(const WNDCLASSEXA* description) {
    ensure_built_in_classes();
    // Every failed check sets ERROR_INVALID_PARAMETER and returns atom 0. An atom given as the
    // class name is refused, as are empty names, names longer than 255 characters, and extra byte
    // counts outside 0 to 40000.
    if (description == nullptr || description->cbSize != sizeof(WNDCLASSEXA) ||
        description->lpszClassName == nullptr || IS_INTRESOURCE(description->lpszClassName) ||
        description->lpszClassName[0] == '\0' || std::strlen(description->lpszClassName) > 255 ||
        description->cbClsExtra < 0 || description->cbWndExtra < 0 ||
        description->cbClsExtra > 40000 || description->cbWndExtra > 40000) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only program classes count as duplicates, so a built-in name can be registered once to hide
    // the built-in class. A second registration of that name then fails.
    for (WindowClass* existing : classes().registered) {
        if (!existing->built_in && same_name(existing->name, description->lpszClassName)) {
            set_last_error(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    WindowClass prototype;
    prototype.name = description->lpszClassName;
    prototype.style = description->style;
    prototype.procedure = description->lpfnWndProc;
    prototype.class_extra = description->cbClsExtra;
    prototype.window_extra = description->cbWndExtra;
    prototype.instance = description->hInstance;
    prototype.icon = description->hIcon;
    prototype.small_icon = description->hIconSm;
    prototype.cursor = description->hCursor;
    prototype.background = description->hbrBackground;
    // A menu given as a resource number is dropped; only a string menu name is kept.
    if (description->lpszMenuName && !IS_INTRESOURCE(description->lpszMenuName))
        prototype.menu_name = description->lpszMenuName;
    return add_class(prototype)->atom;
}

ATOM RegisterClassA(const WNDCLASSA* description) {
    if (description == nullptr) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Builds the extended form with no small icon and leaves all validation to RegisterClassExA,
    // so both entry points share one set of rules.
    WNDCLASSEXA extended{};
    extended.cbSize = sizeof(extended);
    extended.style = description->style;
    extended.lpfnWndProc = description->lpfnWndProc;
    extended.cbClsExtra = description->cbClsExtra;
    extended.cbWndExtra = description->cbWndExtra;
    extended.hInstance = description->hInstance;
    extended.hIcon = description->hIcon;
    extended.hCursor = description->hCursor;
    extended.hbrBackground = description->hbrBackground;
    extended.lpszMenuName = description->lpszMenuName;
    extended.lpszClassName = description->lpszClassName;
    return RegisterClassExA(&extended);
}

BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE) {
    WindowClass* window_class = find_class(class_name);
    // Built-in classes cannot be removed. A program class that hides a built-in one can be, and
    // after that find_class returns the built-in class again.
    if (window_class == nullptr || window_class->built_in) {
        set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Depth-first walk of every top-level window tree using an explicit stack. peek_window leaves
    // the last error alone, and handles that no longer resolve are skipped.
    for (HWND top : top_level_windows()) {
        // A class with live windows stays.
        std::vector<HWND> pending{top};
        while (!pending.empty()) {
            Window* window = peek_window(pending.back());
            pending.pop_back();
            if (!window) continue;
            if (window->window_class == window_class) {
                set_last_error(ERROR_CLASS_HAS_WINDOWS);
                return FALSE;
            }
            pending.insert(pending.end(), window->children.begin(), window->children.end());
        }
    }
    auto& registered = classes().registered;
    // Only the name leaves lookups: the record stays owned by the table and its atom is not handed
    // out again.
    std::erase(registered, window_class);
    return TRUE;
}

// The instance argument is ignored and cbSize is left as the caller set it. lpszClassName points
// back at the caller's own string or atom. The atom is returned as the BOOL result, which is
// non-zero on success.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR class_name, WNDCLASSEXA* description) {
    WindowClass* window_class = find_class(class_name);
    if (window_class == nullptr || description == nullptr) {
        set_last_error(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    description->style = window_class->style;
    description->lpfnWndProc = window_class->procedure;
    description->cbClsExtra = window_class->class_extra;
    description->cbWndExtra = window_class->window_extra;
    description->hInstance = window_class->instance;
    description->hIcon = window_class->icon;
    description->hCursor = window_class->cursor;
    description->hbrBackground = window_class->background;
    description->lpszMenuName = nullptr;
    description->lpszClassName = class_name;
    description->hIconSm = window_class->small_icon;
    return window_class->atom;
}

int GetClassNameA(HWND handle, LPSTR buffer, int buffer_size) {
    WindowClass* window_class = class_of_window(handle);
    if (!window_class) return 0;
    // A failed handle lookup returns 0 with find_window's error. An empty or missing buffer sets
    // ERROR_INSUFFICIENT_BUFFER instead.
    if (buffer == nullptr || buffer_size <= 0) {
        set_last_error(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // At most buffer_size - 1 bytes are copied and the result is always terminated. The return
    // value does not count the terminator. Example: "ScrollBar" with buffer_size 4 gives "Scr" and
    // returns 3.
    size_t length = window_class->name.size();
    if (length > static_cast<size_t>(buffer_size - 1))
        length = static_cast<size_t>(buffer_size - 1);
    std::memcpy(buffer, window_class->name.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

ULONG_PTR GetClassLongPtrA(HWND handle, int index) {
    WindowClass* window_class = class_of_window(handle);
    if (!window_class) return 0;
    LONG_PTR value = 0;
    // A successful read leaves the last error untouched, so a returned 0 may be a real value.
    if (!class_value(*window_class, index, &value)) {
        set_last_error(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<ULONG_PTR>(value);
}

ULONG_PTR SetClassLongPtrA(HWND handle, int index, LONG_PTR value) {
    return swap_class_value(handle, index, value);
}

// The extra bytes hold 32-bit values wherever four bytes are left, where a pointer-sized value
// would overrun them.
namespace {
// Example with 6 extra bytes: index 2 allows a 4-byte read (2 + 4 <= 6), where an 8-byte read at 2
// would not fit.
bool fits_a_long(const WindowClass* window_class, int index) {
    return window_class && index >= 0 &&
           static_cast<size_t>(index) + sizeof(DWORD) <= window_class->extra.size();
}
} // namespace

DWORD GetClassLongA(HWND handle, int index) {
    WindowClass* window_class = class_of_window(handle);
    // Offsets inside the extra bytes are read as four bytes directly. Named indices, and offsets
    // too near the end for four bytes, go through GetClassLongPtrA and are cut to 32 bits.
    if (fits_a_long(window_class, index)) {
        DWORD value;
        std::memcpy(&value, window_class->extra.data() + index, sizeof(value));
        set_last_error(ERROR_SUCCESS);
        return value;
    }
    return static_cast<DWORD>(GetClassLongPtrA(handle, index));
}

DWORD SetClassLongA(HWND handle, int index, LONG value) {
    WindowClass* window_class = class_of_window(handle);
    // Returns the four bytes that were at the offset and writes the four bytes of value in their
    // place.
    if (fits_a_long(window_class, index)) {
        DWORD previous;
        std::memcpy(&previous, window_class->extra.data() + index, sizeof(previous));
        std::memcpy(window_class->extra.data() + index, &value, sizeof(value));
        set_last_error(ERROR_SUCCESS);
        return previous;
    }
    // Handles fit in 32 bits here, so the short form carries brushes and cursors whole.
    return static_cast<DWORD>(
        swap_class_value(handle, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}
