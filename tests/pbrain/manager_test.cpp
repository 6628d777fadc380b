// pbrain-tirrel as a tournament manager runs it: a small manager written here starts two
// brain processes, strong against average, and plays whole games between them through
// pipes, checking every answer; and the program's command line and exit.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Long enough for a move under the sanitizers on a busy machine; an answer that does not come
// in this time does not come at all.
constexpr int answer_timeout_ms = 20000;

// One brain process with its standard input and output on pipes.
class BrainProcess {
  public:
    explicit BrainProcess(const std::vector<std::string>& options) {
        int to_brain[2];
        int from_brain[2];
        if (pipe(to_brain) != 0 || pipe(from_brain) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_brain[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_brain[1], 1);
        for (int descriptor : {to_brain[0], to_brain[1], from_brain[0], from_brain[1]})
            posix_spawn_file_actions_addclose(&actions, descriptor);
        std::vector<std::string> arguments{PBRAIN_TIRREL_PATH};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, PBRAIN_TIRREL_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(to_brain[0]);
        close(from_brain[1]);
        input_ = to_brain[1];
        output_ = from_brain[0];
    }

    ~BrainProcess() {
        close_input();
        if (output_ >= 0) close(output_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool running() const { return pid_ > 0; }

    // Sends one command as managers do, ended by a carriage return and a line feed.
    bool send(const std::string& command) {
        const std::string line = command + "\r\n";
        return write(input_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

    // The next answer line, without its line feed; nothing if none comes in time.
    std::optional<std::string> receive() {
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, answer_timeout_ms) <= 0) return std::nullopt;
            char buffer[256];
            const ssize_t count = read(output_, buffer, sizeof buffer);
            if (count <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(count));
        }
    }

    std::optional<std::string> ask(const std::string& command) {
        if (!send(command)) return std::nullopt;
        return receive();
    }

    void close_input() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // Waits for the process to end by itself; its exit code, or -1 if it did not exit.
    int wait_for_exit() {
        close_input();
        int status = 0;
        for (int waited_ms = 0; waited_ms < answer_timeout_ms; waited_ms += 10) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

    // Whatever the process wrote after its last answer.
    std::string rest_of_output() {
        std::string rest = pending_;
        char buffer[256];
        for (ssize_t count; (count = read(output_, buffer, sizeof buffer)) > 0;)
            rest.append(buffer, static_cast<std::size_t>(count));
        return rest;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

struct Move {
    int x;
    int y;
};

std::optional<Move> parse_move(const std::string& answer) {
    int x = 0, y = 0;
    char extra = 0;
    if (std::sscanf(answer.c_str(), "%d,%d%c", &x, &y, &extra) != 2) return std::nullopt;
    if (answer != std::to_string(x) + "," + std::to_string(y)) return std::nullopt;
    return Move{x, y};
}

// The manager's own board: 0 empty, else the number of the player whose stone it is.
class ManagedBoard {
  public:
    explicit ManagedBoard(int size)
        : size_(size), cells_(static_cast<std::size_t>(size * size), 0) {}

    bool free(Move move) const {
        return move.x >= 0 && move.y >= 0 && move.x < size_ && move.y < size_ &&
               at(move.x, move.y) == 0;
    }
    void place(Move move, int player) { cells_[index(move.x, move.y)] = player; }
    bool full() const { return std::find(cells_.begin(), cells_.end(), 0) == cells_.end(); }

    // Five or more in a row through `move`, which won the game for its player.
    bool five_through(Move move) const {
        const int player = at(move.x, move.y);
        constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& direction : directions) {
            int run = 1;
            for (int sign : {1, -1}) {
                for (int x = move.x + sign * direction[0], y = move.y + sign * direction[1];
                     x >= 0 && y >= 0 && x < size_ && y < size_ && at(x, y) == player;
                     x += sign * direction[0], y += sign * direction[1])
                    ++run;
            }
            if (run >= 5) return true;
        }
        return false;
    }

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * size_ + x); }
    int at(int x, int y) const { return cells_[index(x, y)]; }

    int size_;
    std::vector<int> cells_;
};

struct GameCase {
    const char* name;
    int size;
    bool strong_begins;
    friend void PrintTo(const GameCase& game, std::ostream* out) { *out << game.name; }
};

class ManagedGame : public testing::TestWithParam<GameCase> {
  protected:
    void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_P(ManagedGame, EndsAtAFiveOrAFullBoardWithEveryMoveLegal) {
    const GameCase& game = GetParam();
    BrainProcess strong({});
    BrainProcess average({"--average"});
    ASSERT_TRUE(strong.running());
    ASSERT_TRUE(average.running());
    BrainProcess* players[2] = {game.strong_begins ? &strong : &average,
                                game.strong_begins ? &average : &strong};

    const std::string start = "START " + std::to_string(game.size);
    for (BrainProcess* player : players) {
        ASSERT_TRUE(player->send("INFO timeout_turn 5000"));
        ASSERT_TRUE(player->send("INFO rule 0"));
        ASSERT_EQ(player->ask(start), "OK");
    }

    ManagedBoard board(game.size);
    int mover = 0;
    std::optional<std::string> answer = players[0]->ask("BEGIN");
    for (int turn = 1;; ++turn) {
        ASSERT_TRUE(answer.has_value())
            << "no answer from player " << mover + 1 << " at turn " << turn;
        const std::optional<Move> move = parse_move(*answer);
        ASSERT_TRUE(move.has_value()) << "answer '" << *answer << "' at turn " << turn;
        ASSERT_TRUE(board.free(*move)) << "illegal move " << *answer << " at turn " << turn;
        board.place(*move, mover + 1);
        if (board.five_through(*move) || board.full()) {
            RecordProperty("moves", turn);
            break;
        }
        mover = 1 - mover;
        answer =
            players[mover]->ask("TURN " + std::to_string(move->x) + "," + std::to_string(move->y));
    }

    for (BrainProcess* player : players) {
        ASSERT_TRUE(player->send("END"));
        EXPECT_EQ(player->wait_for_exit(), 0);
        EXPECT_EQ(player->rest_of_output(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, ManagedGame,
    testing::Values(GameCase{"StrongBegins15", 15, true}, GameCase{"AverageBegins15", 15, false},
                    GameCase{"StrongBegins20", 20, true}, GameCase{"AverageBegins20", 20, false}),
    [](const testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

TEST(BrainProgram, EndOfInputEndsItWithStatusZero) {
    std::signal(SIGPIPE, SIG_IGN);
    BrainProcess brain({});
    ASSERT_EQ(brain.ask("START 20"), "OK");
    brain.close_input();
    EXPECT_EQ(brain.wait_for_exit(), 0);
    EXPECT_EQ(brain.rest_of_output(), "");
}

TEST(BrainProgram, RejectsUnknownOptions) {
    struct Refusal {
        const char* option;
        const char* line;
    };
    for (const auto& [option, line] :
         {Refusal{"--averag", "unknown option '--averag'"}, Refusal{"-a", "unknown option '-a'"},
          Refusal{"average", "unexpected argument 'average'"},
          Refusal{"--strong=1", "unknown option '--strong=1'"}}) {
        const std::string command =
            std::string("'") + PBRAIN_TIRREL_PATH + "' " + option + " </dev/null 2>&1 >/dev/null";
        FILE* errors = popen(command.c_str(), "r");
        ASSERT_NE(errors, nullptr);
        std::string text;
        char buffer[256];
        for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, errors)) > 0;)
            text.append(buffer, count);
        const int status = pclose(errors);
        ASSERT_TRUE(WIFEXITED(status)) << option;
        EXPECT_EQ(WEXITSTATUS(status), 2) << option << ": a refused command line";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_NE(text.find("usage: pbrain-tirrel [--average | --strong]"), std::string::npos)
            << text;
    }
}

TEST(BrainProgram, TakesEitherStrength) {
    std::signal(SIGPIPE, SIG_IGN);
    for (const char* option : {"--average", "--strong"}) {
        BrainProcess brain({option});
        EXPECT_EQ(brain.ask("START 20"), "OK") << option;
        EXPECT_EQ(brain.ask("TURN 10,10"), "9,11") << option;
    }
}

// What a brain process wrote on standard error and how it ended.
struct Ending {
    int exit_code = -1; // -1: killed by a signal, or not started
    std::string errors;
};

// Runs the brain on `input` with its standard output on `output`, a descriptor it is given.
Ending run_brain_writing_to(int output, const std::string& input) {
    Ending ending;
    int to_brain[2];
    int from_errors[2];
    if (pipe(to_brain) != 0 || pipe(from_errors) != 0) return ending;
    // Small enough to fit in the pipe, so it is all written before the brain starts.
    if (write(to_brain[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return ending;
    close(to_brain[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_brain[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, from_errors[1], 2);
    char path[] = PBRAIN_TIRREL_PATH;
    char* argv[] = {path, nullptr};
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, path, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(to_brain[0]);
    close(from_errors[1]);
    char buffer[256];
    for (ssize_t count; (count = read(from_errors[0], buffer, sizeof buffer)) > 0;)
        ending.errors.append(buffer, static_cast<std::size_t>(count));
    close(from_errors[0]);
    int status = 0;
    if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        ending.exit_code = WEXITSTATUS(status);
    return ending;
}

// A full disk or a manager gone away loses every answer: the brain says so in one line and
// ends at once with a non-zero status, and is not killed by the broken pipe's signal.
TEST(BrainProgram, FailedWriteIsToldAndEndsIt) {
    struct WriteCase {
        const char* name;
        const char* reason;
    };
    for (const WriteCase& target : {WriteCase{"/dev/full", "No space left on device"},
                                    WriteCase{"a pipe nobody reads", "Broken pipe"}}) {
        int output = -1;
        if (std::string(target.name) == "/dev/full") {
            output = open("/dev/full", O_WRONLY);
        } else {
            int ends[2];
            ASSERT_EQ(pipe(ends), 0);
            close(ends[0]);
            output = ends[1];
        }
        ASSERT_GE(output, 0) << target.name;
        // Many commands after the first answer: the brain must not play on through them.
        std::string input = "START 15\r\n";
        for (int i = 0; i < 200; ++i)
            input += "ABOUT\r\n";
        const Ending ending = run_brain_writing_to(output, input);
        close(output);
        EXPECT_EQ(ending.exit_code, 1) << target.name;
        EXPECT_EQ(ending.errors, std::string("pbrain-tirrel: cannot write to standard output (") +
                                     target.reason + "); the manager gets no more answers\n")
            << target.name;
    }
}

} // namespace
