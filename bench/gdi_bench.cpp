// Speed of the GDI subset: painting the texts of a full 20 x 20 board of cells.
#include <benchmark/benchmark.h>

#include <chrono>

#include "font/font_face.h"
#include "win32/linux/gdi_internal.h"
#include "win32/win32_api.h"

namespace {

// The first text of a process: opening the stock face from the built-in glyph table and
// taking its first glyph. Only the first iteration pays it; the counter reports it.
void BM_first_text_cost(benchmark::State& state) {
    double first_milliseconds = 0;
    bool first = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        font::Face& face = font::face_for(font::FaceKey{12});
        benchmark::DoNotOptimize(font::glyph(face, 'X').advance);
        if (first) {
            first_milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            first = false;
        }
    }
    state.counters["first_use_ms"] = first_milliseconds;
}
BENCHMARK(BM_first_text_cost)->Iterations(1);

// What 400 static cells do when they paint: fill with the answered brush, then draw their
// centred text in the device context's colours.
void BM_board_cell_texts(benchmark::State& state) {
    Framebuffer framebuffer;
    framebuffer.resize(404, 428);
    const HBRUSH grey = CreateSolidBrush(RGB(0xF1, 0xF1, 0xF1));
    const HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    const char* texts[] = {"X", "O", ""};
    for (auto _ : state) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const RECT cell{x * 20 + 2, y * 20 + 28, x * 20 + 22, y * 20 + 48};
                HDC device_context = gdi_create_device_context(
                    DeviceContextTarget{&framebuffer, {cell.left, cell.top}, cell});
                const bool light = (x + y) % 2 == 0;
                SetBkColor(device_context, light ? RGB(0xF1, 0xF1, 0xF1) : RGB(0xFF, 0xFF, 0xFF));
                SetTextColor(device_context, (x * y) % 7 == 0 ? RGB(0, 0, 255) : RGB(0, 0, 0));
                RECT client{0, 0, 20, 20};
                FillRect(device_context, &client, light ? grey : white);
                DrawTextA(device_context, texts[(x + 3 * y) % 3], -1, &client,
                          DT_CENTER | DT_WORDBREAK);
                gdi_release_device_context(device_context);
            }
        }
        benchmark::DoNotOptimize(framebuffer.pixels.data());
    }
}
BENCHMARK(BM_board_cell_texts)->Unit(benchmark::kMicrosecond);

} // namespace
