// Speed of the toolkit: building and releasing boards of gadgets, answering a colour request
// from its record, and the poll that turns a captured click into a gadget event.
#include <benchmark/benchmark.h>

#include "toolkit/toolkit.h"

namespace {

constexpr uint32_t cell_style = SS_CENTER | SS_NOTIFY;

// One toolkit window for the whole run, as the game has.
HWND board_window() {
    static HWND window =
        open_top_window("Toolkit bench", 10, 10, 420, 475, WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0);
    return window;
}

// Empties the message stack and the queue, so that captures do not pile up between rounds.
void drain() {
    while (poll_event() != 0 || captured_messages().depth != 0) {
    }
    while (poll_event() != 0) {
    }
}

void create_cells(int32_t count) {
    for (int32_t gadget = 1; gadget <= count; ++gadget) {
        const int32_t place = (gadget - 1) % 400;
        create_text_gadget(gadget, 2 + (place % 20) * 20, 8 + (place / 20) * 20, 20, 20, "",
                           cell_style);
    }
}

void release_cells(int32_t count) {
    for (int32_t gadget = 1; gadget <= count; ++gadget)
        release_gadget(gadget);
}

// The 400 cells of a 20 x 20 board, created and released as the game does at a new game.
void BM_BoardOfCells(benchmark::State& state) {
    board_window();
    for (auto _ : state) {
        create_cells(400);
        release_cells(400);
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_BoardOfCells)->Unit(benchmark::kMicrosecond);

// Static-text gadgets with their windows, created and then released, by count.
void BM_TextGadgets(benchmark::State& state) {
    board_window();
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        create_cells(count);
        release_cells(count);
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TextGadgets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// Registration and release of gadgets up to the largest clickable number. The handles are
// stand-ins that name no window (no platform keeps 65,535 windows), so what is measured is
// the toolkit's own work plus the platform's refusal of each call on a missing window.
void BM_GadgetRegistration(benchmark::State& state) {
    board_window();
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        for (int32_t gadget = 1; gadget <= count; ++gadget) {
            register_gadget(gadget, handle_of<HWND>(0x70000000 + gadget));
            create_colour_record(handle_of<HWND>(0x70000000 + gadget), 0xF0F0F0, 0);
        }
        for (int32_t gadget = 1; gadget <= count; ++gadget)
            release_gadget(gadget);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GadgetRegistration)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One WM_CTLCOLORSTATIC answered from a cell's record among the 400 of a board: the same
// colours as the last request (the cached brush), or other colours (a new brush).
void BM_ColourRequest(benchmark::State& state) {
    HWND window = board_window();
    create_cells(400);
    apply_gadget_colours(2, 0xFFFFFF, 0xFF0000, colour_both);
    HWND first = gadget_handle(1);
    HWND second = gadget_handle(state.range(0) == 0 ? 1 : 2);
    HDC device_context = GetDC(window);
    bool which = false;
    for (auto _ : state) {
        which = !which;
        benchmark::DoNotOptimize(answer_colour_request(device_context, which ? first : second,
                                                       window, WM_CTLCOLORSTATIC));
    }
    ReleaseDC(window, device_context);
    release_cells(400);
    drain();
}
BENCHMARK(BM_ColourRequest)->Arg(0)->Arg(1)->ArgNames({"new_brush"});

// The command of a click on a cell, as the cell sends it to its parent, captured and then
// turned into event 1025 by one poll (Arg 1); Arg 0 measures the capture alone.
void BM_PollCapturedClick(benchmark::State& state) {
    HWND window = board_window();
    create_cells(400);
    drain();
    HWND cell = gadget_handle(210);
    const bool poll = state.range(0) == 1;
    for (auto _ : state) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(210, STN_CLICKED),
                     reinterpret_cast<LPARAM>(cell));
        if (poll) {
            if (poll_event() != gadget_event) state.SkipWithError("no gadget event");
        } else {
            state.PauseTiming();
            drain();
            state.ResumeTiming();
        }
    }
    release_cells(400);
    drain();
}
BENCHMARK(BM_PollCapturedClick)->Arg(0)->Arg(1)->ArgNames({"poll"});

} // namespace
