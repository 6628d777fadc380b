// The tournament managers' line protocol: commands, their answers and their faults.
#include "pbrain/protocol.h"

#include <array>
#include <istream>
#include <ostream>

namespace pbrain {

namespace {

#ifndef TIRREL_VERSION
#error "TIRREL_VERSION must name the project's version"
#endif

// The answer to ABOUT. No country is given: the developers have none of their own.
constexpr std::string_view about_answer =
    "name=\"Tirrel\", version=\"" TIRREL_VERSION "\", author=\"The Tirrel developers\"";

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

// A whole number of at most nine digits, with an optional minus sign; blanks around it are
// allowed. Anything else is not a number.
std::optional<int64_t> parse_number(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Exactly `N` numbers separated by commas.
template <std::size_t N>
std::optional<std::array<int64_t, N>> parse_numbers(std::string_view text) {
    std::array<int64_t, N> numbers{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = i + 1 < N ? text.find(',') : std::string_view::npos;
        if (i + 1 < N && comma == std::string_view::npos) return std::nullopt;
        const std::optional<int64_t> number = parse_number(text.substr(0, comma));
        if (!number) return std::nullopt;
        numbers[i] = *number;
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    return numbers;
}

std::string cell_text(int64_t x, int64_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

void answer(std::ostream& out, std::string_view text) {
    out << text << '\n';
    out.flush();
}

const std::string no_board = "no board yet: START comes first";

std::string unsupported_size(int64_t width, int64_t height) {
    return "unsupported board " + std::to_string(width) + "x" + std::to_string(height) +
           ": Tirrel plays square boards of " + std::to_string(Brain::smallest_size) + " to " +
           std::to_string(Brain::largest_size);
}

} // namespace

Protocol::Next Protocol::handle_line(std::string_view line, std::ostream& out) {
    if (position_) {
        const Command command = split_command(line);
        if (command.word.empty()) return Next::read_more;
        const char first = upper(command.word.front());
        if (first < 'A' || first > 'Z') {
            handle_position_line(line);
            return Next::read_more;
        }
        if (same_word(command.word, "DONE")) {
            finish_position(out);
            return Next::read_more;
        }
        // Settings are never answered, so they may come at any time.
        if (same_word(command.word, "INFO")) {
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
        answer(out, about_answer);
    } else {
        answer(out, "UNKNOWN command not supported by this brain");
    }
    return Next::read_more;
}

void Protocol::handle_start(std::string_view arguments, std::ostream& out) {
    const std::optional<int64_t> size = parse_number(arguments);
    if (!size) return answer(out, "ERROR START needs a board size, a whole number");
    if (!Brain::size_supported(*size))
        return answer(out, "ERROR " + unsupported_size(*size, *size));
    brain_.start(static_cast<int32_t>(*size));
    answer(out, "OK");
}

void Protocol::handle_rectangle_start(std::string_view arguments, std::ostream& out) {
    const auto size = parse_numbers<2>(arguments);
    if (!size) return answer(out, "ERROR RECTSTART needs width,height, whole numbers");
    const auto [width, height] = *size;
    if (width != height || !Brain::size_supported(width))
        return answer(out, "ERROR " + unsupported_size(width, height));
    brain_.start(static_cast<int32_t>(width));
    answer(out, "OK");
}

void Protocol::handle_turn(std::string_view arguments, std::ostream& out) {
    if (!brain_.started()) return answer(out, "ERROR " + no_board);
    const auto cell = parse_numbers<2>(arguments);
    if (!cell) return answer(out, "ERROR TURN needs x,y, whole numbers");
    const auto [x, y] = *cell;
    if (!brain_.on_board(x, y))
        return answer(out, "ERROR " + cell_text(x, y) + " is off the board");
    const board::Cell opponent_move{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (brain_.stone(opponent_move) != board::empty_cell)
        return answer(out, "ERROR " + cell_text(x, y) + " is taken");
    brain_.place(opponent_move, Side::opponent);
    answer_move(out);
}

void Protocol::handle_takeback(std::string_view arguments, std::ostream& out) {
    if (!brain_.started()) return answer(out, "ERROR " + no_board);
    const auto cell = parse_numbers<2>(arguments);
    if (!cell) return answer(out, "ERROR TAKEBACK needs x,y, whole numbers");
    const auto [x, y] = *cell;
    if (!brain_.on_board(x, y))
        return answer(out, "ERROR " + cell_text(x, y) + " is off the board");
    const board::Cell taken{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (brain_.stone(taken) == board::empty_cell)
        return answer(out, "ERROR " + cell_text(x, y) + " is empty");
    brain_.remove(taken);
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
        // A value that is not a number leaves the setting as it was.
        if (const std::optional<int64_t> value = parse_number(setting.arguments))
            settings_.*number.field = value;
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
    const auto [x, y, who] = *stone;
    if (!brain_.on_board(x, y)) {
        position_->problem = cell_text(x, y) + " is off the board";
    } else if (who < 1 || who > 3) {
        position_->problem = "bad owner " + std::to_string(who) + " at " + cell_text(x, y) +
                             ": 1 own, 2 opponent, 3 as opponent";
    } else if (position_->stones[x][y] != board::empty_cell) {
        position_->problem = cell_text(x, y) + " is given twice";
    } else {
        // Stones of the continuous game (3) count as the opponent's.
        position_->stones[x][y] = who == 1 ? board::computer_side : board::human_side;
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

LineRead read_line(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf& input = *in.rdbuf();
    bool read_any = false;
    bool overlong = false;
    for (;;) {
        const auto c = input.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            if (!read_any) return LineRead::end_of_input;
            break;
        }
        read_any = true;
        if (c == '\n') break;
        // One byte beyond the limit is kept for a carriage return before the line feed.
        if (line.size() <= longest_line)
            line.push_back(static_cast<char>(c));
        else
            overlong = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (overlong || line.size() > longest_line) {
        line.clear();
        return LineRead::overlong;
    }
    return LineRead::line;
}

int run_session(std::istream& in, std::ostream& out, Strength strength) {
    Protocol protocol(strength);
    std::string line;
    for (;;) {
        switch (read_line(in, line)) {
        case LineRead::end_of_input:
            return 0;
        case LineRead::overlong:
            protocol.handle_overlong_line(out);
            break;
        case LineRead::line:
            if (protocol.handle_line(line, out) == Protocol::Next::stop) return 0;
            break;
        }
    }
}

} // namespace pbrain
