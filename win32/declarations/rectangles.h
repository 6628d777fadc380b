// The rectangle calls of the subset: IntersectRect, UnionRect, OffsetRect, IsRectEmpty and
// PtInRect. They are pure arithmetic, and the subset calls them in its innermost loops (every
// child of a window on every invalidation), so they are defined here, inline.
//
// Notes: a rectangle with right <= left or bottom <= top is empty. An empty intersection or
// union is written as the all-zero rectangle, as Windows does.
#pragma once

#include <algorithm>

#include "win32/declarations/win32_types.h"

inline BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

inline BOOL IntersectRect(LPRECT destination, const RECT* first, const RECT* second) {
    if (destination == nullptr) return FALSE;
    if (IsRectEmpty(first) || IsRectEmpty(second) || first->left >= second->right ||
        second->left >= first->right || first->top >= second->bottom ||
        second->top >= first->bottom) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *destination =
        RECT{std::max(first->left, second->left), std::max(first->top, second->top),
             std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    return TRUE;
}

inline BOOL UnionRect(LPRECT destination, const RECT* first, const RECT* second) {
    if (destination == nullptr) return FALSE;
    const bool first_empty = IsRectEmpty(first);
    const bool second_empty = IsRectEmpty(second);
    if (first_empty && second_empty) {
        *destination = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (first_empty) {
        *destination = *second;
    } else if (second_empty) {
        *destination = *first;
    } else {
        *destination =
            RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                 std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    }
    return TRUE;
}

inline BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// The right and bottom edges are outside the rectangle.
inline BOOL PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
           point.y >= rect->top && point.y < rect->bottom;
}
