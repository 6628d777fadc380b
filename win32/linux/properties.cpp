// Window properties: named values attached to a window (SetPropA, GetPropA, RemovePropA).
// Names compare without regard to letter case, as atom names do; a missing property reads 0.
#include <cstring>

#include "win32/linux/system.h"
#include "win32/linux/window.h"

namespace subset {
namespace {

// Compares the lengths first, then byte by byte. Only ASCII A to Z are folded to lower case (by
// adding 32), so any other byte must match exactly. For example, "Title" matches "tITLE" but not
// "Titles".
bool same_name(const std::string& stored, const char* name) {
    if (stored.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(stored[i]);
        unsigned char b = static_cast<unsigned char>(name[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// Atoms given instead of names are kept as "#<number>".
std::string key_of(LPCSTR name) {
    // An atom 42 is stored as "#42", so a later lookup by that atom, or by the string "#42", finds
    // the same entry.
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD(name));
    return name;
}

Property* find_property(Window& window, LPCSTR name) {
    std::string key = key_of(name);
    for (Property& property : window.properties)
        if (same_name(property.name, key.c_str())) return &property;
    return nullptr;
}

} // namespace
} // namespace subset

using namespace subset;

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE value) {
    Window* window = find_window(handle);
    if (!window) return FALSE;
    // A null name or atom 0 is refused, since no property could be looked up by it afterwards.
    if (name == nullptr || (IS_INTRESOURCE(name) && LOWORD(name) == 0)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Setting a name that is already present replaces its value in place, so a window holds at
    // most one property per name, compared without case.
    if (Property* property = find_property(*window, name)) {
        property->value = value;
        return TRUE;
    }
    window->properties.push_back(Property{key_of(name), value});
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name) {
    Window* window = find_window(handle);
    if (!window || name == nullptr) return nullptr;
    Property* property = find_property(*window, name);
    return property ? property->value : nullptr;
}

HANDLE RemovePropA(HWND handle, LPCSTR name) {
    Window* window = find_window(handle);
    if (!window || name == nullptr) return nullptr;
    Property* property = find_property(*window, name);
    if (!property) return nullptr;
    HANDLE value = property->value;
    // property points into the vector, so its distance from data() is the index to erase. The
    // pointer is not used after the erase.
    window->properties.erase(window->properties.begin() + (property - window->properties.data()));
    return value;
}
