// The tournament managers' line protocol: commands, their answers and their faults.
#include "pbrain/protocol.h"

#include <array>
#include <istream>
#include <limits>
#include <ostream>

namespace pbrain {

namespace {

#ifndef TIRREL_VERSION
#error "TIRREL_VERSION must name the project's version"
#endif

// The answer to ABOUT names the strength, so that a tournament's table tells the two apart.
// No country is given: the developers have none of its own.
std::string about_answer(Strength strength) {
    const char* const name = strength == Strength::strong ? "Tirrel strong" : "Tirrel average";
    return std::string("name=\"") + name +
           "\", version=\"" TIRREL_VERSION "\", author=\"The Tirrel developers\"";
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_word(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (upper(word[i]) != keyword[i]) return false;
    return true;
}

// A command line split into its first word and the rest.
struct Command {
    std::string_view word;
    std::string_view arguments;
};

Command split_command(std::string_view line) {
    line = trimmed(line);
    std::size_t end = 0;
    while (end < line.size() && !is_blank(line[end]))
        ++end;
    return {line.substr(0, end), trimmed(line.substr(end))};
}

// A whole number: an optional minus sign and decimal digits, any number of them, with blanks
// allowed around it. It is read by value, so leading zeros change nothing.
struct Number {
    std::optional<int64_t> value; // empty when it does not fit in 64 bits
    std::string text;             // as a message writes it: the sign and no leading zeros
};

std::optional<Number> parse_number(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    Number number;
    if (text != "0" && negative) number.text = "-";
    number.text += text;
    // Accumulated as a negative number, which reaches the lowest 64-bit value too.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (char c : text) {
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) return number; // beyond 64 bits
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest) return number;
        value = -value;
    }
    number.value = value;
    return number;
}

// Exactly `N` numbers separated by commas.
template <std::size_t N> std::optional<std::array<Number, N>> parse_numbers(std::string_view text) {
    std::array<Number, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = i + 1 < N ? text.find(',') : std::string_view::npos;
        if (i + 1 < N && comma == std::string_view::npos) return std::nullopt;
        std::optional<Number> number = parse_number(text.substr(0, comma));
        if (!number) return std::nullopt;
        numbers[i] = std::move(*number);
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    return numbers;
}

std::string cell_text(const Number& x, const Number& y) {
    return x.text + "," + y.text;
}

std::string cell_text(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// The cell the two numbers name, when it is on the board.
std::optional<board::Cell> cell_on(const Brain& brain, const Number& x, const Number& y) {
    if (!x.value || !y.value || !brain.on_board(*x.value, *y.value)) return std::nullopt;
    return board::Cell{static_cast<int32_t>(*x.value), static_cast<int32_t>(*y.value)};
}

void answer(std::ostream& out, std::string_view text) {
    out << text << '\n';
    out.flush();
}

const std::string no_board = "no board yet: START comes first";

std::string unsupported_size(const Number& width, const Number& height) {
    return "unsupported board " + width.text + "x" + height.text +
           ": Tirrel plays square boards of " + std::to_string(Brain::smallest_size) + " to " +
           std::to_string(Brain::largest_size);
}

bool supported(const Number& size) {
    return size.value && Brain::size_supported(*size.value);
}

// The cell that a TURN or TAKEBACK line names, when there is a board and the cell is on it;
// otherwise the fault is answered and there is no cell.
std::optional<board::Cell> named_cell(const Brain& brain, std::string_view command,
                                      std::string_view arguments, std::ostream& out) {
    if (!brain.started()) {
        answer(out, "ERROR " + no_board);
        return std::nullopt;
    }
    const auto numbers = parse_numbers<2>(arguments);
    if (!numbers) {
        answer(out, "ERROR " + std::string(command) + " needs x,y, whole numbers");
        return std::nullopt;
    }
    const auto& [x, y] = *numbers;
    const std::optional<board::Cell> cell = cell_on(brain, x, y);
    if (!cell) answer(out, "ERROR " + cell_text(x, y) + " is off the board");
    return cell;
}

// The brain plays the game's own rule: five or more in a row win (the rule numbered 0). A
// continuous game (bit 2) changes nothing for it: the manager goes on sending positions.
// Exactly five (bit 1), renju (bit 4), caro (bit 8) and bits no manager has defined are
// not played.
constexpr int64_t continuous_game_bit = 2;

bool rule_played(int64_t rule) {
    return (rule & ~continuous_game_bit) == 0;
}

// A line that does not begin with a letter is no command: a position line, or noise.
bool begins_command(std::string_view word) {
    if (word.empty()) return false;
    const char first = upper(word.front());
    return first >= 'A' && first <= 'Z';
}

} // namespace

Protocol::Next Protocol::handle_line(std::string_view line, std::ostream& out) {
    const Command command = split_command(line);
    if (command.word.empty()) return Next::read_more;
    const bool is_command = begins_command(command.word);
    const bool is_info = same_word(command.word, "INFO");
    // A rule the brain does not play is told at the next command that is not a setting, as a
    // message: an ERROR would make the manager wait for a move that never comes.
    if (rule_unplayed_ && is_command && !is_info && !same_word(command.word, "END")) {
        rule_unplayed_ = false;
        answer(out, "MESSAGE rule " + std::to_string(*settings_.rule) +
                        " is not played by this brain; it plays on by its own rule, five or "
                        "more in a row win");
    }
    if (unknown_block_) {
        // The lines of an unknown command's block, up to its DONE, get no answer of their own.
        if (!is_command) return Next::read_more;
        if (same_word(command.word, "DONE")) {
            unknown_block_ = false;
            return Next::read_more;
        }
        if (is_info) {
            handle_info(command.arguments);
            return Next::read_more;
        }
        // Another command: the unknown one had no block.
        unknown_block_ = false;
    }
    if (position_) {
        if (!is_command) {
            handle_position_line(line);
            return Next::read_more;
        }
        if (same_word(command.word, "DONE")) {
            finish_position(out);
            return Next::read_more;
        }
        // Settings are never answered, so they may come at any time.
        if (is_info) {
            handle_info(command.arguments);
            return Next::read_more;
        }
        // Another command: the position was never closed, so it is dropped.
        position_.reset();
        if (!same_word(command.word, "END")) answer(out, "ERROR BOARD was not ended by DONE");
    }
    return handle_command(line, out);
}

void Protocol::handle_overlong_line(std::ostream& out) {
    const std::string problem = "line longer than " + std::to_string(longest_line) + " bytes";
    if (position_) {
        if (position_->problem.empty()) position_->problem = problem;
        return;
    }
    // Inside an unknown command's block every line goes unanswered, a long one too: an answer
    // here would be taken by the manager as the answer to its next command.
    if (unknown_block_) return;
    answer(out, "ERROR " + problem);
}

Protocol::Next Protocol::handle_command(std::string_view line, std::ostream& out) {
    const Command command = split_command(line);
    const std::string_view word = command.word;
    if (word.empty()) return Next::read_more;

    if (same_word(word, "END")) return Next::stop;
    if (same_word(word, "START")) {
        handle_start(command.arguments, out);
    } else if (same_word(word, "RECTSTART")) {
        handle_rectangle_start(command.arguments, out);
    } else if (same_word(word, "RESTART")) {
        if (brain_.started()) {
            brain_.restart();
            answer(out, "OK");
        } else {
            answer(out, "ERROR " + no_board);
        }
    } else if (same_word(word, "BEGIN")) {
        if (brain_.started())
            answer_move(out);
        else
            answer(out, "ERROR " + no_board);
    } else if (same_word(word, "TURN")) {
        handle_turn(command.arguments, out);
    } else if (same_word(word, "BOARD")) {
        position_ = PositionBlock{};
        if (!brain_.started()) position_->problem = no_board;
    } else if (same_word(word, "DONE")) {
        answer(out, "ERROR DONE without BOARD");
    } else if (same_word(word, "TAKEBACK")) {
        handle_takeback(command.arguments, out);
    } else if (same_word(word, "INFO")) {
        handle_info(command.arguments);
    } else if (same_word(word, "ABOUT")) {
        answer(out, about_answer(strength_));
    } else {
        answer(out, "UNKNOWN command not supported by this brain");
        // An unknown command may open a block of lines ended by DONE, as BOARD does
        // (SWAP2BOARD); the block is read to its DONE without answering its lines.
        unknown_block_ = begins_command(word);
    }
    return Next::read_more;
}

void Protocol::handle_start(std::string_view arguments, std::ostream& out) {
    const std::optional<Number> size = parse_number(arguments);
    if (!size) return answer(out, "ERROR START needs a board size, a whole number");
    if (!supported(*size)) return answer(out, "ERROR " + unsupported_size(*size, *size));
    brain_.start(static_cast<int32_t>(*size->value));
    answer(out, "OK");
}

void Protocol::handle_rectangle_start(std::string_view arguments, std::ostream& out) {
    const auto size = parse_numbers<2>(arguments);
    if (!size) return answer(out, "ERROR RECTSTART needs width,height, whole numbers");
    const auto& [width, height] = *size;
    if (width.value != height.value || !supported(width))
        return answer(out, "ERROR " + unsupported_size(width, height));
    brain_.start(static_cast<int32_t>(*width.value));
    answer(out, "OK");
}

void Protocol::handle_turn(std::string_view arguments, std::ostream& out) {
    const std::optional<board::Cell> opponent_move = named_cell(brain_, "TURN", arguments, out);
    if (!opponent_move) return;
    if (brain_.stone(*opponent_move) != board::empty_cell)
        return answer(out, "ERROR " + cell_text(opponent_move->x, opponent_move->y) + " is taken");
    brain_.place(*opponent_move, Side::opponent);
    answer_move(out);
}

void Protocol::handle_takeback(std::string_view arguments, std::ostream& out) {
    const std::optional<board::Cell> taken = named_cell(brain_, "TAKEBACK", arguments, out);
    if (!taken) return;
    if (brain_.stone(*taken) == board::empty_cell)
        return answer(out, "ERROR " + cell_text(taken->x, taken->y) + " is empty");
    brain_.remove(*taken);
    answer(out, "OK");
}

void Protocol::handle_info(std::string_view arguments) {
    const Command setting = split_command(arguments);
    if (same_word(setting.word, "FOLDER")) {
        settings_.folder = std::string(setting.arguments);
        return;
    }
    struct NumberSetting {
        std::string_view key;
        std::optional<int64_t> Settings::*field;
    };
    static constexpr NumberSetting numbers[] = {
        {"TIMEOUT_TURN", &Settings::timeout_turn}, {"TIMEOUT_MATCH", &Settings::timeout_match},
        {"TIME_LEFT", &Settings::time_left},       {"MAX_MEMORY", &Settings::max_memory},
        {"GAME_TYPE", &Settings::game_type},       {"RULE", &Settings::rule},
    };
    for (const NumberSetting& number : numbers) {
        if (!same_word(setting.word, number.key)) continue;
        // A value that is not a number, or beyond 64 bits, leaves the setting as it was.
        const std::optional<Number> value = parse_number(setting.arguments);
        if (!value || !value->value) return;
        settings_.*number.field = value->value;
        if (number.field == &Settings::rule) rule_unplayed_ = !rule_played(*value->value);
        return;
    }
}

void Protocol::handle_position_line(std::string_view line) {
    if (!position_->problem.empty()) return;
    const auto stone = parse_numbers<3>(line);
    if (!stone) {
        position_->problem = "bad BOARD line, expected x,y,who with whole numbers";
        return;
    }
    const auto& [x, y, who] = *stone;
    const std::optional<board::Cell> cell = cell_on(brain_, x, y);
    if (!cell) {
        position_->problem = cell_text(x, y) + " is off the board";
    } else if (!who.value || *who.value < 1 || *who.value > 3) {
        position_->problem = "bad owner " + who.text + " at " + cell_text(x, y) +
                             ": 1 own, 2 opponent, 3 as opponent";
    } else if (position_->stones[cell->x][cell->y] != board::empty_cell) {
        position_->problem = cell_text(x, y) + " is given twice";
    } else {
        // Stones of the continuous game (3) count as the opponent's.
        position_->stones[cell->x][cell->y] =
            *who.value == 1 ? board::computer_side : board::human_side;
    }
}

void Protocol::finish_position(std::ostream& out) {
    const PositionBlock position = *position_;
    position_.reset();
    if (!position.problem.empty()) return answer(out, "ERROR " + position.problem);
    brain_.restart();
    for (int32_t x = 0; x < brain_.size(); ++x) {
        for (int32_t y = 0; y < brain_.size(); ++y) {
            const int32_t stone = position.stones[x][y];
            if (stone == board::empty_cell) continue;
            brain_.place({x, y}, stone == board::computer_side ? Side::own : Side::opponent);
        }
    }
    answer_move(out);
}

void Protocol::answer_move(std::ostream& out) {
    const std::optional<board::Cell> move = brain_.play();
    if (!move) return answer(out, "ERROR the board is full");
    answer(out, cell_text(move->x, move->y));
}

LineReader::LineReader(std::istream& in) : input_(*in.rdbuf()) {}

LineRead LineReader::read(std::string& line) {
    line.clear();
    bool read_any = false;
    bool overlong = false;
    for (;;) {
        const auto c = input_.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            after_carriage_return_ = false;
            if (!read_any) return LineRead::end_of_input;
            break;
        }
        // The line feed of a carriage return and line feed pair: the line has ended already.
        const bool second_half = after_carriage_return_ && c == '\n' && !read_any;
        after_carriage_return_ = false;
        if (second_half) continue;
        read_any = true;
        if (c == '\n') break;
        // A lone carriage return ends the line at once: the manager may send nothing more
        // until it has the answer.
        if (c == '\r') {
            after_carriage_return_ = true;
            break;
        }
        if (line.size() < longest_line)
            line.push_back(static_cast<char>(c));
        else
            overlong = true;
    }
    if (overlong) {
        line.clear();
        return LineRead::overlong;
    }
    return LineRead::line;
}

int run_session(std::istream& in, std::ostream& out, Strength strength) {
    Protocol protocol(strength);
    LineReader reader(in);
    std::string line;
    for (;;) {
        switch (reader.read(line)) {
        case LineRead::end_of_input:
            return 0;
        case LineRead::overlong:
            protocol.handle_overlong_line(out);
            break;
        case LineRead::line:
            if (protocol.handle_line(line, out) == Protocol::Next::stop) return 0;
            break;
        }
        // An answer that could not be written ends the session: the manager has gone, or
        // nothing it is sent reaches it.
        if (!out) return write_failed;
    }
}

} // namespace pbrain
