// The GDI subset of the Linux Win32 layer: brushes, fonts, device-context colours, fills and
// text, with the published Win32 names, values and records.
#pragma once

#include "win32/declarations/win32_constants.h"
#include "win32/declarations/win32_types.h"

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
// Indices passed to GetStockObject, with their published values; no index 15 is declared here.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// The hollow brush is the null brush, so filling with it paints nothing.
#define HOLLOW_BRUSH NULL_BRUSH
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18

// System colour indices COLOR_... are in win32_constants.h.

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// The colour setters and getters return this on failure. It lies above any COLORREF built by RGB,
// whose top byte is always 0.
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// The value -1 as a handle. It is distinct from a null handle, so a failed selection can be told
// from an empty one.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// DrawTextA formats.
#define DT_TOP 0x00000000
// DT_TOP and DT_LEFT are both 0, so a format with no alignment flags draws at the top left.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// With DT_CALCRECT, DrawTextA only measures. It adjusts the rectangle's right or bottom edge to
// fit the text instead of drawing.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// Fonts.
#define LF_FACESIZE 32
// Weights run from 0 to 1000, with 400 for normal text and 700 for bold. FW_NORMAL and FW_REGULAR
// are the same value.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#define FF_SWISS 0x20

// lfFaceName holds at most 31 characters plus the terminating zero. A negative lfHeight asks for a
// character height rather than a cell height.
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

// GetTextMetricsA fills this for the font selected into a device context; tmHeight equals tmAscent
// plus tmDescent.
typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;

HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
BOOL WINAPI DeleteObject(HGDIOBJ object);
HGDIOBJ WINAPI GetStockObject(int object);
// Returns the object that was selected before, which the caller should select back before deleting
// its own object.
HGDIOBJ WINAPI SelectObject(HDC device_context, HGDIOBJ object);
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logical_font);
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name);

DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);

// Each setter returns the previous colour, or CLR_INVALID on failure.
COLORREF WINAPI SetBkColor(HDC device_context, COLORREF colour);
COLORREF WINAPI GetBkColor(HDC device_context);
COLORREF WINAPI SetTextColor(HDC device_context, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC device_context);
// TRANSPARENT leaves the background behind text untouched, while OPAQUE fills it with the
// background colour. The previous mode is returned.
int WINAPI SetBkMode(HDC device_context, int mode);
int WINAPI GetBkMode(HDC device_context);

int WINAPI FillRect(HDC device_context, const RECT* rect, HBRUSH brush);
// A length of -1 means the text is a zero-terminated string.
int WINAPI DrawTextA(HDC device_context, LPCSTR text, int length, LPRECT rect, UINT format);
BOOL WINAPI TextOutA(HDC device_context, int x, int y, LPCSTR text, int length);
BOOL WINAPI GetTextExtentPoint32A(HDC device_context, LPCSTR text, int length, LPSIZE size);
BOOL WINAPI GetTextMetricsA(HDC device_context, LPTEXTMETRICA metrics);
