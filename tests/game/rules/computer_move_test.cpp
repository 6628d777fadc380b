// The computer's move: its scores, its choice among equal cells, the random values it draws,
// and the fast evaluation against the literal cell-by-cell one.
#include "game/rules/board.h"
#include "game/rules/cell_values.h"
#include "game/rules/rounding.h"
#include "game/rules/tirrel.h"
#include "game/rules/window_calls.h"
#include "random/random_draw.h"
#include "tests/game/rules/engine_doubles.h"
#include "tests/game/rules/engine_positions.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using engine_doubles::Call;

// The computer's move as it is described cell by cell: CALCULATE twice for every free cell,
// then the choice. Where the pick lies beyond the last best cell, the last one is taken.
void literal_move(Tirrel& game) {
    float best_score = -1.0f;
    int best_x = 0, best_y = 0, ties = 0;
    for (int x = 0; x <= game.MAX_X; ++x) {
        for (int y = 0; y <= game.MAX_Y; ++y) {
            // Occupied cells are skipped and their SCORE is left untouched. A stale score on an
            // occupied cell therefore never takes part in the choice.
            if (game.BOARD[x][y] != 0) continue;
            const int32_t a = game.CALCULATE(2, x, y);
            const int32_t h = game.CALCULATE(1, x, y);
            // Side 2's value plus side 1's value times DEFENCE_WEIGHT. The sum is formed in int64
            // so the weighted term cannot overflow before it becomes a float.
            game.SCORE[x][y] = static_cast<float>(int64_t{a} + int64_t{h} * game.DEFENCE_WEIGHT);
            // In mode 1 each free cell takes one draw and its score is scaled by (1 + r) / 2. A
            // draw of 0.5 gives 0.75 of the plain score, and a draw of 0 halves it.
            if (game.OPPONENT_MODE == 1) {
                const double r = random_draw(1.0f);
                game.SCORE[x][y] = static_cast<float>((1.0 + r) * game.SCORE[x][y] / 2.0);
            }
            // ties counts the cells equal to the best found so far, not counting that first cell.
            // A new best resets it to zero, so after the scan it is the number of best cells minus
            // one.
            if (game.SCORE[x][y] == best_score) ++ties;
            if (game.SCORE[x][y] > best_score) {
                best_score = game.SCORE[x][y];
                best_x = x;
                best_y = y;
                ties = 0;
            }
        }
    }
    if (best_score == -1.0f) return;
    int move_x = best_x, move_y = best_y;
    if (ties > 0) {
        // t lies between 0 and 32767, rounded half to even. The divisor uses integer division. For
        // example, with eight best cells ties is 7, the divisor is 4681, and t = 10816 gives pick
        // 2.
        const int64_t t = round_half_even(random_draw(1.0f) * 32767.0);
        const int64_t pick = t / (32767 / ties);
        int64_t number = 0;
        for (int x = 0; x <= game.MAX_X; ++x) {
            for (int y = 0; y <= game.MAX_Y; ++y) {
                if (game.BOARD[x][y] != 0 || game.SCORE[x][y] != best_score) continue;
                // Every best cell numbered up to pick overwrites the move, in scan order. The move
                // ends on cell number pick, or on the last best cell when pick is beyond their
                // count.
                if (number <= pick) {
                    move_x = x;
                    move_y = y;
                }
                ++number;
            }
        }
    }
    const WindowCalls& window = window_calls();
    game.BOARD[move_x][move_y] = 2;
    // The old last move's highlight is cleared, with background and text both 0, before LAST_X and
    // LAST_Y are updated. The order of these calls is what the move tests compare.
    window.apply_gadget_colours(board::gadget_of(game.LAST_X, game.LAST_Y, game.MAX_X), 0, 0,
                                colour_text);
    game.LAST_X = move_x;
    game.LAST_Y = move_y;
    window.write_gadget_text(board::gadget_of(move_x, move_y, game.MAX_X), "O");
    // The new O is coloured with background 0 and text 0xFF0000.
    window.apply_gadget_colours(board::gadget_of(move_x, move_y, game.MAX_X), 0, 0xFF0000,
                                colour_text);
    // The beep is recorded directly in the call log, where the recording window would have put it
    // when the engine beeps.
    if (game.END_ANALYZE() == 1) engine_doubles::calls.push_back(engine_doubles::beep_call());
}

// Compares the record fields a move changes or reads. SCORE is compared byte for byte, so the
// scaled floats must agree exactly, not just approximately.
void expect_same_record(const Tirrel& expected, const Tirrel& actual) {
    EXPECT_EQ(std::memcmp(expected.BOARD, actual.BOARD, sizeof expected.BOARD), 0);
    EXPECT_EQ(std::memcmp(expected.SCORE, actual.SCORE, sizeof expected.SCORE), 0);
    EXPECT_EQ(expected.LAST_X, actual.LAST_X);
    EXPECT_EQ(expected.LAST_Y, actual.LAST_Y);
    EXPECT_EQ(expected.GAME_OVER, actual.GAME_OVER);
    EXPECT_EQ(expected.MAX_X, actual.MAX_X);
    EXPECT_EQ(expected.BASE, actual.BASE);
}

// Positions of every kind: sparse and crowded, with runs of one side (so windows hold up to
// four own marks), on either board, with old marks left outside a small board.
Tirrel random_position(std::mt19937& generator, int max) {
    // Starts from a 19 record so BUILT_MAX stays 19 while MAX shrinks. A small board then still
    // has marks in the cells beyond it.
    Tirrel game = game_with(19, {});
    game.MAX_X = game.MAX_Y = max;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Density is between 0 and 0.9, and each filled cell is given side 1 or 2 with equal chance.
    const double density = unit(generator) * 0.9;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            if (unit(generator) < density) game.BOARD[x][y] = unit(generator) < 0.5 ? 1 : 2;
    // Adds 0 to 5 runs of up to four marks of one side in one of four directions. A run stops at
    // the edge of the 20 by 20 array.
    const int runs = static_cast<int>(unit(generator) * 6);
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int run = 0; run < runs; ++run) {
        const int side = unit(generator) < 0.5 ? 1 : 2;
        const int* step = steps[generator() % 4];
        int x = static_cast<int>(generator() % 20), y = static_cast<int>(generator() % 20);
        for (int k = 0; k < 4 && x >= 0 && x < 20 && y >= 0 && y < 20; ++k) {
            game.BOARD[x][y] = side;
            x += step[0];
            y += step[1];
        }
    }
    // The last move is always inside the board in use, so the highlight it clears has a valid
    // gadget number.
    game.LAST_X = static_cast<int>(generator() % (max + 1));
    game.LAST_Y = static_cast<int>(generator() % (max + 1));
    return game;
}

// value_all_cells must give, on every free cell, exactly what CALCULATE gives for each side. The
// fixed seed makes any failing round reproducible.
TEST(CellValues, EqualTheCellEvaluationOnEveryFreeCell) {
    std::mt19937 generator(2024);
    for (int round = 0; round < 600; ++round) {
        // One round in three uses the 10 by 10 board.
        Tirrel game = random_position(generator, round % 3 == 0 ? 9 : 19);
        // For rounds 7, 57, 107 and so on, this gives BASE 5, 3, 5 and so on.
        if (round % 50 == 7) game.BASE = 2 + round % 4; // the sums follow the base too
        CellValues values;
        value_all_cells(game, values);
        for (int x = 0; x <= game.MAX_X; ++x) {
            for (int y = 0; y <= game.MAX_Y; ++y) {
                if (game.BOARD[x][y] != 0) continue;
                ASSERT_EQ(values.computer[x][y], game.CALCULATE(2, x, y))
                    << "round " << round << " cell " << x << "," << y;
                ASSERT_EQ(values.human[x][y], game.CALCULATE(1, x, y))
                    << "round " << round << " cell " << x << "," << y;
            }
        }
    }
}

// Both engines start from the same position and the same draw sequence. Draws are logged among the
// calls, so II must draw exactly as often and in the same order as the literal scan, besides
// making the same window calls.
TEST(ComputerMove, MakesTheSameMoveWithTheSameDrawsAsTheLiteralEvaluation) {
    std::mt19937 generator(7);
    for (int round = 0; round < 400; ++round) {
        Tirrel literal = random_position(generator, round % 3 == 0 ? 9 : 19);
        literal.OPPONENT_MODE = round % 2;
        Tirrel fast;
        std::memcpy(&fast, &literal, sizeof literal);

        // reset clears the log and installs the recording window. restart_draws empties the script
        // and restarts the fixed sequence, so both runs see identical draws.
        engine_doubles::reset();
        engine_doubles::restart_draws();
        literal_move(literal);
        const std::vector<Call> literal_calls = engine_doubles::calls;

        engine_doubles::reset();
        engine_doubles::restart_draws();
        fast.II();

        ASSERT_EQ(engine_doubles::calls, literal_calls) << "round " << round;
        expect_same_record(literal, fast);
        // Stops at the first failing round and names it. The EXPECTs in expect_same_record do not
        // stop the loop by themselves.
        if (testing::Test::HasFailure()) FAIL() << "round " << round;
    }
}

// Each case loop calls SetUp again, so every case starts with an empty log and fresh draws.
class ComputerMoveTest : public testing::Test {
  protected:
    void SetUp() override {
        engine_doubles::reset();
        engine_doubles::restart_draws();
    }
    static board::Cell last_move(const Tirrel& game) { return {game.LAST_X, game.LAST_Y}; }
};

TEST_F(ComputerMoveTest, FullBoardChangesNothingAndDrawsNothing) {
    for (int mode : {0, 1}) {
        Tirrel game = game_with(9, {});
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                game.BOARD[x][y] = (x / 2 + y) % 2 + 1;
        game.OPPONENT_MODE = mode;
        Tirrel before;
        std::memcpy(&before, &game, sizeof game);
        game.II();
        EXPECT_TRUE(engine_doubles::calls.empty());
        EXPECT_EQ(std::memcmp(&before, &game, sizeof game), 0);
    }
}

// The strong opponent's answer to "X" at (10, 10): eight neighbours tie at 216; one draw picks.
TEST_F(ComputerMoveTest, TieAmongTheEightNeighboursIsBrokenByOneDraw) {
    // The eight neighbours in scan order, x outer and y inner, are (9,9), (9,10), (9,11), (10,9),
    // (10,11), (11,9), (11,10), (11,11), numbered 0 to 7. ties is 7 and the divisor is 32767 / 7 =
    // 4681. 32767 is exactly 7 * 4681, so only t = 32767 reaches pick 7.
    const struct {
        double draw;
        board::Cell move;
    } cases[] = {
        {0.0, {9, 9}},
        {0.3300995409954339, {9, 11}}, // t = 10816, pick 2
        {4681.0 / 32767.0, {9, 10}},   // t = 4681, pick 1
        {0.9999, {11, 10}},            // t = 32764, pick 6
        {32766.6 / 32767.0, {11, 11}}, // t = 32767, pick 7: the only way to the last cell
    };
    for (const auto& c : cases) {
        SetUp();
        Tirrel game = game_with(19, {{10, 10, 1}});
        // Mode 0 draws only for the tie, so a single scripted value decides the move.
        engine_doubles::scripted_draws = {c.draw};
        game.II();
        EXPECT_EQ(last_move(game), c.move) << c.draw;
        EXPECT_EQ(engine_doubles::draws(), 1);
        EXPECT_EQ(game.BOARD[c.move.x][c.move.y], 2);
        for (int x = 9; x <= 11; ++x)
            for (int y = 9; y <= 11; ++y)
                if (x != 10 || y != 10) {
                    EXPECT_EQ(game.SCORE[x][y], 216.0f);
                }
        EXPECT_LT(game.SCORE[12][10], 216.0f);
        // An empty corner is worth 9 to each side, and with DEFENCE_WEIGHT 1 the two values sum to
        // 18.
        EXPECT_EQ(game.SCORE[0][0], 18.0f);
    }
}

TEST_F(ComputerMoveTest, CompletesItsOwnFourBeforeBlockingAndEndsTheGame) {
    // O has four at (5..8, 5) and X has four at (5..8, 7), plus an X at (2, 2). Completing O's own
    // four at either end outscores blocking X.
    const auto position = line(5, 5, 1, 0, 4, 2) + line(5, 7, 1, 0, 4, 1) + line(2, 2, 1, 0, 1, 1);
    const struct {
        double draw;
        board::Cell move;
        board::Cell five_start;
    } cases[] = {{0.5, {4, 5}, {4, 5}}, {0.99999, {9, 5}, {5, 5}}};
    for (const auto& c : cases) {
        SetUp();
        Tirrel game = game_with(19, position);
        engine_doubles::scripted_draws = {c.draw};
        game.II();
        EXPECT_EQ(game.SCORE[4][5], 10531.0f);
        EXPECT_EQ(game.SCORE[9][5], 10531.0f);
        EXPECT_EQ(game.SCORE[4][7], 1531.0f);
        EXPECT_EQ(game.SCORE[9][7], 1531.0f);
        EXPECT_EQ(last_move(game), c.move);
        EXPECT_EQ(game.GAME_OVER, 1);
        EXPECT_EQ(engine_doubles::beeps(), 1);
        std::vector<Call> red;
        for (const Call& call : engine_doubles::colour_calls())
            if (call.text_colour == board::five_text) red.push_back(call);
        ASSERT_EQ(red.size(), 5u);
        EXPECT_EQ(red.front().gadget, board::gadget_of(c.five_start.x, c.five_start.y, 19));
    }
}

TEST_F(ComputerMoveTest, SingleBestCellDrawsNothing) {
    // An X at (4, 5) blocks the left end of O's four, so (9, 5) is the single best cell. ties
    // stays 0 and no draw is taken.
    Tirrel game = game_with(19, line(5, 5, 1, 0, 4, 2) + line(4, 5, 1, 0, 1, 1));
    game.II();
    EXPECT_EQ(engine_doubles::draws(), 0);
    EXPECT_EQ(last_move(game), (board::Cell{9, 5}));
}

TEST_F(ComputerMoveTest, AverageOpponentDrawsOncePerFreeCellAndOnceMoreForATie) {
    // 396 free cells; (4, 5) and (9, 5) both score 10459. With every draw 0.5 the scaled
    // scores keep the plain order, so the tie stays and takes one more draw.
    const auto four = line(5, 5, 1, 0, 4, 2);
    Tirrel game = game_with(19, four);
    game.OPPONENT_MODE = 1;
    // The 396 scripted values cover one draw per free cell. The tie draw then comes from the fixed
    // sequence.
    engine_doubles::scripted_draws.assign(396, 0.5);
    game.II();
    EXPECT_EQ(engine_doubles::draws(), 397);
    // 0.75 is (1 + 0.5) / 2.
    EXPECT_EQ(game.SCORE[4][5], static_cast<float>(10459 * 0.75));
    EXPECT_EQ(last_move(game), (board::Cell{4, 5}));

    // A larger factor for (9, 5) alone leaves no tie and no extra draw.
    SetUp();
    game = game_with(19, four);
    game.OPPONENT_MODE = 1;
    // The position of (9, 5) in the draw order is the number of free cells in columns 0 to 8,
    // which is 180 minus the four O marks, so 176. Adding the five free cells (9, 0) to (9, 4)
    // gives 181.
    int index_of_9_5 = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 20; ++y)
            index_of_9_5 += game.BOARD[x][y] == 0 ? 1 : 0;
    index_of_9_5 += 5;
    std::deque<double> draws(396, 0.5);
    // A draw of 0.75 gives (9, 5) the factor 0.875, above the 0.75 of (4, 5).
    draws[index_of_9_5] = 0.75;
    engine_doubles::scripted_draws = draws;
    game.II();
    EXPECT_EQ(engine_doubles::draws(), 396);
    EXPECT_EQ(last_move(game), (board::Cell{9, 5}));
    EXPECT_EQ(game.SCORE[9][5], static_cast<float>(1.75 * 10459 / 2.0));
}

TEST_F(ComputerMoveTest, MovesTheHighlightFromTheLastMoveToTheNewOne) {
    Tirrel game = game_with(19, line(5, 5, 1, 0, 4, 2) + line(4, 5, 1, 0, 1, 1));
    game.LAST_X = 7;
    game.LAST_Y = 3;
    game.II();
    // The expected sequence is: clear the old highlight at (7, 3), write the O, colour it red,
    // colour the five from (5, 5) to (9, 5) in five_text, then beep.
    const std::vector<Call> expected = {
        {Call::Kind::colours, board::gadget_of(7, 3, 19), 0, 0, colour_text, {}},
        {Call::Kind::text, board::gadget_of(9, 5, 19), 0, 0, {}, "O"},
        {Call::Kind::colours, board::gadget_of(9, 5, 19), 0, 0xFF0000, colour_text, {}},
        {Call::Kind::colours, board::gadget_of(5, 5, 19), 0, board::five_text, colour_text, {}},
        {Call::Kind::colours, board::gadget_of(6, 5, 19), 0, board::five_text, colour_text, {}},
        {Call::Kind::colours, board::gadget_of(7, 5, 19), 0, board::five_text, colour_text, {}},
        {Call::Kind::colours, board::gadget_of(8, 5, 19), 0, board::five_text, colour_text, {}},
        {Call::Kind::colours, board::gadget_of(9, 5, 19), 0, board::five_text, colour_text, {}},
        engine_doubles::beep_call(),
    };
    EXPECT_EQ(engine_doubles::calls, expected);
    EXPECT_EQ(last_move(game), (board::Cell{9, 5}));
}

TEST_F(ComputerMoveTest, NeverTakesAnOccupiedCellWhateverItsOldScore) {
    Tirrel game = game_with(19, {{10, 10, 1}, {0, 0, 2}});
    // The stale score equals the best, but (0, 0) is occupied, so it neither adds a tie nor can be
    // picked. Draw 0 gives pick 0 and the first neighbour, (9, 9).
    game.SCORE[0][0] = 216.0f; // left from an earlier evaluation; equal to the best score
    engine_doubles::scripted_draws = {0.0};
    game.II();
    EXPECT_EQ(last_move(game), (board::Cell{9, 9}));
}

// 195 equal best cells: the divisor is 32767 div 194 = 168, so a draw of t = 32760 or more
// gives a pick index of 195, past the last best cell, which is then the one taken. The average
// opponent's draws, scripted, scale 195 cells of an empty board to one score.
TEST_F(ComputerMoveTest, PickBeyondTheLastOfManyEqualCellsTakesTheLastOne) {
    // With a draw of 0 every other cell is halved, to at most 60. The raised cells are scaled to
    // exactly 60.5, so they tie above everything else.
    constexpr float tied_score = 60.5f; // above every other cell's halved score (at most 60)
    const struct {
        double tie_draw;
        int expected_number; // which of the 195 best cells, in scan order
    } cases[] = {
        {32760.0 / 32767.0, 194}, // pick 195: beyond, the last
        {0.9999999, 194},         // t = 32767, pick 195: beyond, the last
        {32759.0 / 32767.0, 194}, // pick 194: the last, reached by its own number
        {0.0, 0},
        {1000.0 / 32767.0, 5}, // pick 5
    };
    for (const auto& c : cases) {
        SetUp();
        Tirrel game = game_with(19, {});
        game.OPPONENT_MODE = 1;
        std::vector<board::Cell> tied;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y) {
                // A plain sum with weight 1, matching what game_with gives the engine.
                const int plain = game.CALCULATE(2, x, y) + game.CALCULATE(1, x, y);
                const bool raise = plain > tied_score && tied.size() < 195;
                if (raise) tied.push_back({x, y});
                // r = 2 * 60.5 / plain - 1 makes (1 + r) * plain / 2 equal 60.5. Only cells with
                // plain above 60.5 can be raised this way, and there must be at least 195 of them,
                // as the next ASSERT checks.
                engine_doubles::scripted_draws.push_back(raise ? 2.0 * tied_score / plain - 1.0
                                                               : 0.0);
            }
        }
        ASSERT_EQ(tied.size(), 195u);
        // All 400 cells are free, so there are 400 scaling draws and this one tie draw, 401 in
        // all.
        engine_doubles::scripted_draws.push_back(c.tie_draw);

        game.II();

        for (const board::Cell& cell : tied)
            ASSERT_EQ(game.SCORE[cell.x][cell.y], tied_score);
        EXPECT_EQ(engine_doubles::draws(), 401);
        EXPECT_EQ(last_move(game), tied[c.expected_number]) << c.tie_draw;
    }
}

} // namespace
