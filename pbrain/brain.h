// The brain's game: one board of the game's record, the stones of both sides, and the game's
// own computer move to answer with.
#pragma once

#include <cstdint>
#include <optional>

#include "game/rules/board.h"
#include "game/rules/tirrel.h"

namespace pbrain {

enum class Strength { strong, average };
enum class Side { own, opponent };

// The brain plays the game's "O" side (computer_side in the record), whoever moved first; the
// opponent's stones are the game's "X" (human_side).
class Brain {
  public:
    static constexpr int32_t smallest_size = 5;
    static constexpr int32_t largest_size = 20;

    explicit Brain(Strength strength);

    static bool size_supported(int64_t size) {
        return size >= smallest_size && size <= largest_size;
    }

    // Whether a board exists: nothing can be played before the first start.
    bool started() const { return size_ > 0; }
    int32_t size() const { return size_; }

    // A new empty board of size x size; the size must be supported.
    void start(int32_t size);
    // An empty board of the same size.
    void restart() { start(size_); }

    bool on_board(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
    // The stone on an on-board cell: 0 empty, else the record's cell code.
    int32_t stone(board::Cell cell) const { return game_.BOARD[cell.x][cell.y]; }

    // Puts a stone on a free on-board cell, or takes one off.
    void place(board::Cell cell, Side side);
    void remove(board::Cell cell);

    // The game's computer move on the position, played on the board; nothing when no cell is
    // free.
    std::optional<board::Cell> play();

  private:
    Tirrel game_{};
    int32_t size_ = 0;
};

} // namespace pbrain
