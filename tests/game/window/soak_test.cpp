// Thousands of random actions through the real game loop, under the sanitizers: clicks on
// and off the board, on taken cells and after a five, menu choices, and a close at the end.
// Whenever the game waits, the record, the cells on the screen and the toolkit's registry
// must agree.
#include "game/rules/board.h"
#include "game/rules/tirrel.h"
#include "replay/replay_session.h"
#include "tests/support/scenarios/scenarios.h"
#include "toolkit/toolkit.h"
#include "win32/test_support.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>

namespace {

std::string random_script(uint32_t seed, int actions) {
    std::mt19937 generator(seed);
    std::ostringstream script;
    for (int action = 0; action < actions; ++action) {
        const uint32_t kind = generator() % 100;
        if (kind < 6) {
            script << "menu " << generator() % 4 + 1 << '\n';
        } else if (kind < 7) {
            script << "show\n";
        } else {
            // Mostly on the 20 x 20 board, some off it (row -1 is the menu bar); on a 10 x 10
            // board more are off. Higher up lies the caption with its close button.
            script << "click " << static_cast<int>(generator() % 24) - 2 << ' '
                   << static_cast<int>(generator() % 23) - 1 << '\n';
        }
    }
    script << "close\n";
    return script.str();
}

class Soak : public testing::TestWithParam<uint32_t> {
  protected:
    // Everything that must hold whenever the game waits for input.
    void check(const Tirrel& game, HWND window) {
        const int size = game.MAX_X + 1;
        ASSERT_EQ(game.BUILT_MAX, game.MAX_X);
        ASSERT_EQ(board_size(window), size);
        int humans = 0, computers = 0;
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                char text[8] = {};
                GetWindowTextA(GetDlgItem(window, board::gadget_of(x, y, game.MAX_X)), text,
                               sizeof text);
                const int code = std::string(text) == "X" ? 1 : std::string(text) == "O" ? 2 : 0;
                ASSERT_TRUE(code != 0 || text[0] == '\0') << text;
                ASSERT_EQ(game.BOARD[x][y], code) << x << "," << y;
                humans += code == 1;
                computers += code == 2;
            }
        }
        // The computer answers every human move that neither wins nor fills the board.
        ASSERT_TRUE(humans == computers ||
                    (humans == computers + 1 &&
                     (game.GAME_OVER == 1 || humans + computers == size * size)));
        ASSERT_EQ(game.GAME_OVER, has_five(game) ? 1 : 0);

        // The registry holds the board's cells and the menu bar, nothing else.
        ASSERT_EQ(gadget_list->node_count, static_cast<size_t>(2 * (size * size + 1)));
        for (int gadget = 1; gadget <= size * size; ++gadget)
            ASSERT_EQ(gadget_handle(gadget), GetDlgItem(window, gadget));
        ASSERT_EQ(gadget_handle(key_of(game.MENU_BAR)), window);
        // Colour records neither pile up nor go missing from one board to the next.
        const auto [known, first_time] = colour_nodes_.emplace(size, colour_list->node_count);
        ASSERT_EQ(colour_list->node_count, known->second);
        (void)first_time;
    }

    std::map<int, size_t> colour_nodes_;
};

TEST_P(Soak, RecordScreenAndRegistryAgreeThroughout) {
    std::istringstream script(random_script(GetParam(), 1500));
    std::ostringstream out, errors;
    ReplaySession session(script, out, errors);
    Tirrel game{};
    HWND window = nullptr;
    int checks = 0;
    test_support::set_idle_handler([&] {
        if (window == nullptr) window = GetActiveWindow();
        check(game, window);
        ++checks;
        if (testing::Test::HasFatalFailure()) {
            test_support::request_close(window);
            return;
        }
        session.on_idle();
    });
    game.GUI();
    test_support::set_idle_handler({});
    EXPECT_FALSE(session.malformed());
    EXPECT_EQ(errors.str(), "");
    EXPECT_GE(checks, 1500);
    // The play reached the paths it is meant to: fives and both board sizes.
    EXPECT_NE(out.str().find("BEEP 1000 250"), std::string::npos);
    EXPECT_NE(out.str().find("BOARD 10"), std::string::npos);
    EXPECT_NE(out.str().find("BOARD 20"), std::string::npos);
    check(game, window); // after the close, still as it was
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1u, 2u, 3u, 4u));

} // namespace
