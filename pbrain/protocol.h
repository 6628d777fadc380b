// The tournament managers' line protocol, as the brain speaks it: one command a line in,
// one answer a line out, over any pair of streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "pbrain/brain.h"

namespace pbrain {

// The longest command line read whole; a longer one is answered ERROR and its text dropped,
// so hostile input cannot make the brain hold more than this.
constexpr std::size_t longest_line = 4096;

// What the manager told the brain with INFO. None of it changes a move: the computer move
// takes microseconds and a few kilobytes, and it plays by its own rule, five or more in a row,
// whatever rule is asked for (a rule it does not play is answered with a MESSAGE).
struct Settings {
    std::optional<int64_t> timeout_turn; // milliseconds per move, 0 as fast as possible
    std::optional<int64_t> timeout_match;
    std::optional<int64_t> time_left;
    std::optional<int64_t> max_memory; // bytes, 0 unlimited
    std::optional<int64_t> game_type;
    std::optional<int64_t> rule; // bits: 1 exactly five, 2 continuous game, 4 renju, 8 caro
    std::string folder;          // where the brain may keep files; Tirrel keeps none
};

class Protocol {
  public:
    enum class Next { read_more, stop };

    explicit Protocol(Strength strength) : brain_(strength), strength_(strength) {}

    // Handles one command line, without its line end, and writes the answer it owes, if any,
    // to `out` as one line ended by a line feed, flushed at once.
    Next handle_line(std::string_view line, std::ostream& out);
    // A line longer than longest_line came; its text is gone.
    void handle_overlong_line(std::ostream& out);

    const Brain& brain() const { return brain_; }
    const Settings& settings() const { return settings_; }

  private:
    // A position coming between BOARD and DONE. It replaces the board only when every line
    // of it was good, so a bad position loses nothing.
    struct PositionBlock {
        int32_t stones[20][20] = {};
        std::string problem; // the first fault met, empty while there is none
    };

    Next handle_command(std::string_view line, std::ostream& out);
    void handle_position_line(std::string_view line);
    void finish_position(std::ostream& out);
    void answer_move(std::ostream& out);
    void handle_start(std::string_view arguments, std::ostream& out);
    void handle_rectangle_start(std::string_view arguments, std::ostream& out);
    void handle_turn(std::string_view arguments, std::ostream& out);
    void handle_takeback(std::string_view arguments, std::ostream& out);
    void handle_info(std::string_view arguments);

    Brain brain_;
    Strength strength_;
    Settings settings_;
    std::optional<PositionBlock> position_;
    bool unknown_block_ = false; // inside the block an unknown command opened
    bool rule_unplayed_ = false; // a rule the brain does not play came, and is not told yet
};

// Reads the command lines of a stream. A line ends at a line feed, at a carriage return, or
// at a carriage return and a line feed together (one end); a line ended by the end of input
// counts too.
enum class LineRead { line, overlong, end_of_input };
class LineReader {
  public:
    explicit LineReader(std::istream& in);

    // The next line into `line`, without its line end.
    LineRead read(std::string& line);

  private:
    std::streambuf& input_;
    bool after_carriage_return_ = false; // a line feed next belongs to the last line's end
};

// The exit status of a session whose answers could not be written.
constexpr int write_failed = 1;

// Answers the commands on `in` until END or the end of input, or until an answer cannot be
// written to `out` (then at once, with write_failed); the process's exit status.
int run_session(std::istream& in, std::ostream& out, Strength strength);

} // namespace pbrain
