// Makes the README's screenshot: the game on a private Xvfb server, a few moves into a game,
// written as a PNG file. Run by tools/screenshot.
// Usage: tirrel_screenshot GAME OUTPUT.png
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "resources/png_file.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"

using namespace desktop;

namespace {

constexpr int patience_ms = 15000;

int fail(const std::string& message) {
    std::fprintf(stderr, "tirrel_screenshot: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: tirrel_screenshot GAME OUTPUT.png");
    XvfbServer server(800, 600);
    if (!server.started()) return fail("Xvfb did not start");
    XClient client(server.display_name());
    ChildProcess game({argv[1]},
                      {{"DISPLAY", server.display_name()}, {"SDL_AUDIODRIVER", "dummy"}});
    const unsigned long window = client.find_window(game.pid(), patience_ms);
    if (window == 0) return fail("the game showed no window");

    // Screenshots until `wanted` holds and painting has settled; the last one.
    const auto wait_for = [&](const std::function<bool(const Image&)>& wanted) {
        return wait_for_settled(client, window, patience_ms, wanted, 30);
    };
    Image image = wait_for([](const Image& shot) { return find_board(shot).has_value(); });
    const std::optional<BoardView> board = find_board(image);
    if (!board) return fail("no board on screen");

    // A few moves of a game in progress, each answered by the computer.
    const std::vector<std::pair<int, int>> moves = {
        {10, 10}, {11, 10}, {12, 10}, {11, 9}, {12, 11}};
    for (const auto& [x, y] : moves) {
        if (read_cell(image, *board, x, y).pixels > 0) continue; // the computer took it
        const int before = marks_on(image, *board);
        if (!pointer_at(server.display_name(), window, board->centre_x(x), board->centre_y(y),
                        true))
            return fail("xdotool could not click");
        image = wait_for([&](const Image& shot) { return marks_on(shot, *board) >= before + 2; });
    }
    // The pointer away from the board, so nothing hovers in the picture.
    pointer_at(server.display_name(), window, 0, image.height - 1, false);
    image = wait_for([](const Image&) { return true; });

    const std::vector<uint8_t> bytes =
        png_file::encode(image.width, image.height, image.pixels, false);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) return fail(std::string("cannot write ") + argv[2]);
    client.request_close(window);
    game.wait_for_exit(patience_ms);
    return 0;
}
