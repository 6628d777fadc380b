// Speed of the Win32 subset on the headless display: a click on a static control through the
// input path, making and destroying controls, and repainting a board of 400 text cells.
#include <benchmark/benchmark.h>

#include "win32/test_support.h"
#include "win32/win32_api.h"

namespace {

int commands_seen = 0;
HBRUSH cell_brush = nullptr;

LRESULT CALLBACK board_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        ++commands_seen;
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xF1, 0xF1, 0xF1));
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0xFF));
        return reinterpret_cast<LRESULT>(cell_brush);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND board_window() {
    static HWND window = [] {
        cell_brush = CreateSolidBrush(RGB(0xF1, 0xF1, 0xF1));
        WNDCLASSEXA description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = board_procedure;
        description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        description.lpszClassName = "PlatformBenchBoard";
        RegisterClassExA(&description);
        return CreateWindowExA(0, "PlatformBenchBoard", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               10, 10, 420, 475, nullptr, nullptr, nullptr, nullptr);
    }();
    return window;
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

HWND make_cell(HWND parent, int index, const char* text) {
    int x = index % 20;
    int y = index / 20;
    return CreateWindowExA(0, "static", text, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY,
                           x * 20 + 2, y * 20 + 8, 20, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(index + 1)), nullptr,
                           nullptr);
}

// From the injected press and release to the parent's WM_COMMAND, through PeekMessageA and
// DispatchMessageA as the toolkit's pump does it.
void BM_ClickOnStatic(benchmark::State& state) {
    HWND window = board_window();
    HWND cell = make_cell(window, 0, "X");
    pump();
    for (auto _ : state) {
        int before = commands_seen;
        test_support::click(cell, 10, 10);
        pump();
        if (commands_seen != before + 1) state.SkipWithError("the click gave no command");
    }
    DestroyWindow(cell);
    pump();
}
BENCHMARK(BM_ClickOnStatic);

void BM_CreateAndDestroy400Statics(benchmark::State& state) {
    HWND window = board_window();
    HWND cells[400];
    for (auto _ : state) {
        for (int i = 0; i < 400; ++i)
            cells[i] = make_cell(window, i, "");
        for (HWND cell : cells)
            DestroyWindow(cell);
    }
    pump();
}
BENCHMARK(BM_CreateAndDestroy400Statics)->Unit(benchmark::kMillisecond);

// The whole window invalidated and painted: its background, then 400 cells, each asking for
// its colours and drawing its text.
void BM_RepaintBoardOf400Cells(benchmark::State& state) {
    HWND window = board_window();
    static const char* const marks[] = {"X", "O", ""};
    HWND cells[400];
    for (int i = 0; i < 400; ++i)
        cells[i] = make_cell(window, i, marks[i % 3]);
    pump();
    for (auto _ : state) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    for (HWND cell : cells)
        DestroyWindow(cell);
    pump();
}
BENCHMARK(BM_RepaintBoardOf400Cells)->Unit(benchmark::kMillisecond);

} // namespace
