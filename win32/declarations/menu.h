// The menu calls of the Linux Win32 subset (menu bars, pop-up menus and their items), with
// the published Win32 names and values. GetMenu, SetMenu and DrawMenuBar belong to windows.
#pragma once

#include "win32/declarations/win32_constants.h"
#include "win32/declarations/win32_types.h"

HMENU WINAPI CreateMenu(void);
HMENU WINAPI CreatePopupMenu(void);
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI IsMenu(HMENU menu);

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item_id, LPCSTR text);
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR item_id, LPCSTR text);
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);

int WINAPI GetMenuItemCount(HMENU menu);
UINT WINAPI GetMenuItemID(HMENU menu, int position);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int buffer_size, UINT flags);
UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);
UINT WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check);
