// The desktop program on a high-density desktop: each of its pixels a block of N x N screen
// pixels in a window N times as large, clicks at the enlarged places answered as at scale 1,
// and N chosen from the person's and the desktop's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/desktop/desktop_support.h"
#include "tests/support/x11/desktop_session.h"
#include "tests/support/x11/screen_reading.h"

namespace desktop {
namespace {

// Each pixel of `image` as a block of scale x scale.
Image enlarged(const Image& image, int scale) {
    Image large;
    large.width = image.width * scale;
    large.height = image.height * scale;
    large.pixels.resize(static_cast<size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            large.pixels[static_cast<size_t>(y) * large.width + x] = image.at(x / scale, y / scale);
    return large;
}

bool same_image(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

bool board_with_menu_bar(const Image& image) {
    const std::optional<BoardView> board = find_board(image);
    return board && !text_box(image, Rect{0, 0, image.width, board->top}).empty();
}

// The game on `server` with the given settings, its output in an artifact named after `name`.
class Game {
  public:
    Game(const XvfbServer& server, XClient& client, const std::string& name,
         const Environment& settings)
        : client_(client), output_(artifact_path(name + ".output.txt")) {
        Environment environment{{"DISPLAY", server.display_name()}, {"SDL_AUDIODRIVER", "dummy"}};
        environment.insert(environment.end(), settings.begin(), settings.end());
        program_.emplace(std::vector<std::string>{TIRREL_BINARY}, environment, output_);
        window_ = client_.find_window(program_->pid(), patience_ms);
    }
    ~Game() {
        if (window_ != 0) client_.request_close(window_);
        program_->wait_for_exit(patience_ms);
    }

    unsigned long window() const { return window_; }
    std::string output() const { return contents_of(output_); }
    ChildProcess& program() { return *program_; }

  private:
    XClient& client_;
    std::string output_;
    std::optional<ChildProcess> program_;
    unsigned long window_ = 0;
};

// One moment of a game: where the person clicked to get there (in the game's own pixels; none
// for the first frame), and what the game showed then at scale 1.
struct Moment {
    std::string name;
    std::optional<std::pair<int, int>> click;
    Image frame;
};

// At scale 1: the first frame, a move and the computer's answer, the menu opened on its
// heading, the board size's sub-menu, and the 10 x 10 board chosen from it, all found on
// the screen as a person would.
std::vector<Moment> play_at_scale_one(const XvfbServer& server, XClient& client) {
    std::vector<Moment> moments;
    Game game(server, client, "scale-1", {{"TIRREL_SCALE", "1"}});
    EXPECT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
    if (game.window() == 0) return moments;
    const unsigned long window = game.window();
    auto click = [&](int x, int y) {
        EXPECT_TRUE(pointer_at(server.display_name(), window, x, y, true));
        return std::make_optional(std::make_pair(x, y));
    };

    const Image first = wait_for_settled(client, window, patience_ms, board_with_menu_bar);
    const std::optional<BoardView> board = find_board(first);
    EXPECT_TRUE(board.has_value()) << "no board at scale 1";
    if (!board) return moments;
    moments.push_back({"first", std::nullopt, first});

    const auto move = click(board->centre_x(10), board->centre_y(10));
    const Image answered = wait_for_settled(client, window, patience_ms, [&](const Image& image) {
        return read_cell(image, *board, 10, 10).colour == InkColour::black &&
               read_cell(image, *board, 9, 11).colour == InkColour::blue;
    });
    moments.push_back({"answered", move, answered});

    const int client_top = board->top - board_margin_top;
    const Rect bar{0, 0, answered.width, client_top};
    const Rect below_bar{0, client_top, answered.width, answered.height};
    const Rect heading = text_box(answered, bar);
    EXPECT_FALSE(heading.empty()) << "no heading on the menu bar";
    if (heading.empty()) return moments;
    const auto open = click((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
    const Image dropped = wait_for_change(client, window, patience_ms, answered, below_bar);
    const Rect drop_down = changed_area(answered, dropped, below_bar);
    const std::vector<int> sizes = text_lines(dropped, drop_down);
    EXPECT_EQ(sizes.size(), 2u) << "the drop-down should hold 10х10 and 20х20";
    if (sizes.size() != 2) return moments;
    moments.push_back({"drop-down", open, dropped});

    const auto size = click((drop_down.left + drop_down.right) / 2, sizes[0]);
    const Image nested =
        wait_for_change(client, window, patience_ms, dropped, below_bar, drop_down);
    const Rect sub_menu = changed_area(dropped, nested, below_bar, drop_down);
    const std::vector<int> opponents = text_lines(nested, sub_menu);
    EXPECT_EQ(opponents.size(), 2u) << "the sub-menu should hold the two opponents";
    if (opponents.size() != 2) return moments;
    moments.push_back({"sub-menu", size, nested});

    const auto opponent = click((sub_menu.left + sub_menu.right) / 2, opponents[0]);
    const Image ten = wait_for_settled(client, window, patience_ms, [](const Image& image) {
        const std::optional<BoardView> shown = find_board(image);
        return shown && shown->cells == 10;
    });
    EXPECT_TRUE(find_board(ten).has_value()) << "no 10 x 10 board at scale 1";
    moments.push_back({"ten", opponent, ten});
    return moments;
}

// The same game at scale 2, clicked at the middle of each enlarged pixel that was clicked at
// scale 1: every frame is the one of scale 1 with each pixel a 2 x 2 block. So the move lands
// on the cell shown under the pointer, and the menu's entries are chosen where they show.
TEST(ScaledDesktop, EveryFrameIsTheUnscaledOneEnlargedAndClicksLandWhereTheyShow) {
    constexpr int scale = 2;
    XvfbServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    const std::vector<Moment> moments = play_at_scale_one(server, client);
    ASSERT_EQ(moments.size(), 5u);
    const Rect unscaled_place = Rect{0, 0, moments[0].frame.width, moments[0].frame.height};

    Game game(server, client, "scale-2", {{"TIRREL_SCALE", std::to_string(scale)}});
    ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
    const Rect place = client.window_rect(game.window());
    EXPECT_EQ(place.right - place.left, scale * unscaled_place.right);
    EXPECT_EQ(place.bottom - place.top, scale * unscaled_place.bottom);
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        if (moment.click) {
            ASSERT_TRUE(pointer_at(server.display_name(), game.window(),
                                   moment.click->first * scale + scale / 2,
                                   moment.click->second * scale + scale / 2, true));
        }
        const Image wanted = enlarged(moment.frame, scale);
        const Image shown = wait_for(client, game.window(), patience_ms,
                                     [&](const Image& image) { return same_image(image, wanted); });
        if (!same_image(shown, wanted)) {
            moment.frame.save_ppm(artifact_path("scale-1-" + moment.name + ".ppm"));
            shown.save_ppm(artifact_path("scale-2-" + moment.name + ".ppm"));
        }
        ASSERT_TRUE(same_image(shown, wanted))
            << "not the frame of scale 1 enlarged: see scale-1-" << moment.name
            << ".ppm and scale-2-" << moment.name << ".ppm";
    }
}

bool more_than_one_colour(const Image& image) {
    return std::any_of(image.pixels.begin(), image.pixels.end(),
                       [&](uint32_t pixel) { return pixel != image.pixels.front(); });
}

// Screens whose window surface is not of the framebuffer's format (16 bits: the enlarged pixels
// are converted) or that have none (30 bits: drawn through a renderer) show the first frame of
// scale 1 enlarged too.
class ScaledScreenDepth : public ::testing::TestWithParam<int> {};

TEST_P(ScaledScreenDepth, ShowsTheUnscaledFirstFrameEnlarged) {
    constexpr int scale = 2;
    XvfbServer server(1280, 1024, GetParam());
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    const std::string name = "depth-" + std::to_string(GetParam()) + "-scale-";
    Image first;
    {
        Game game(server, client, name + "1", {{"TIRREL_SCALE", "1"}});
        ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
        // The first frame, once painted (whose colours the board's reading cannot tell at 16
        // bits): at depth 30 the window can show black for a moment before it.
        first = wait_for_settled(client, game.window(), patience_ms, more_than_one_colour);
        ASSERT_TRUE(more_than_one_colour(first)) << game.output();
    }
    Game game(server, client, name + "2", {{"TIRREL_SCALE", std::to_string(scale)}});
    ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
    const Image wanted = enlarged(first, scale);
    const Image shown = wait_for(client, game.window(), patience_ms,
                                 [&](const Image& image) { return same_image(image, wanted); });
    if (!same_image(shown, wanted)) shown.save_ppm(artifact_path(name + "2.ppm"));
    EXPECT_TRUE(same_image(shown, wanted)) << "see " << name << "2.ppm";
}

INSTANTIATE_TEST_SUITE_P(Depths, ScaledScreenDepth, ::testing::Values(16, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Depth" + std::to_string(info.param);
                         });

// The top left `width` x `height` of `image`.
Image cropped(const Image& image, int width, int height) {
    Image part;
    part.width = std::min(width, image.width);
    part.height = std::min(height, image.height);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.pixels.push_back(image.at(x, y));
    return part;
}

// The scale is kept where the enlarged window would be larger than the screen: the window is
// held within the screen and shows the top left of the enlarged game, the rest of the board cut
// off.
TEST(ScaledDesktop, WindowLargerThanTheScreenIsHeldWithinItAtItsScale) {
    constexpr int scale = 2;
    constexpr int screen_width = 1024;
    constexpr int screen_height = 768;
    XvfbServer server(screen_width, screen_height);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    Image first;
    {
        Game game(server, client, "small-screen-scale-1", {{"TIRREL_SCALE", "1"}});
        ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
        first = wait_for_settled(client, game.window(), patience_ms, board_with_menu_bar);
        ASSERT_TRUE(board_with_menu_bar(first)) << game.output();
        ASSERT_GT(first.height * scale, screen_height) << "the enlarged window would fit";
    }
    Game game(server, client, "small-screen-scale-2", {{"TIRREL_SCALE", std::to_string(scale)}});
    ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
    const Rect place = client.window_rect(game.window());
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.right, screen_width);
    EXPECT_LE(place.bottom, screen_height);
    const Image wanted =
        cropped(enlarged(first, scale), place.right - place.left, place.bottom - place.top);
    const Image shown = wait_for(client, game.window(), patience_ms,
                                 [&](const Image& image) { return same_image(image, wanted); });
    if (!same_image(shown, wanted)) {
        first.save_ppm(artifact_path("small-screen-scale-1.ppm"));
        shown.save_ppm(artifact_path("small-screen-scale-2.ppm"));
    }
    EXPECT_TRUE(same_image(shown, wanted))
        << "not the top left of the frame of scale 1 enlarged: see small-screen-scale-1.ppm and "
           "small-screen-scale-2.ppm";
}

// Where no scale is set, the desktop's: GDK_SCALE, else the X server's Xft.dpi resource (96 dots
// per inch a step), else 1; TIRREL_SCALE overrides them. The window is that many times as large.
TEST(ScaledDesktop, TheScaleComesFromTheSettingsThenTheServersResolution) {
    struct Case {
        const char* name;
        Environment settings;
        const char* resources;
        int scale;
    };
    const Case cases[] = {
        {"nothing set", {}, "", 1},
        {"Xft.dpi 192", {}, "Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
        {"Xft.dpi 120", {}, "Xft.dpi:\t120\n", 1},
        {"GDK_SCALE over Xft.dpi", {{"GDK_SCALE", "1"}}, "Xft.dpi:\t192\n", 1},
        {"GDK_SCALE 3", {{"GDK_SCALE", "3"}}, "", 3},
        {"TIRREL_SCALE over both",
         {{"TIRREL_SCALE", "2"}, {"GDK_SCALE", "3"}},
         "Xft.dpi:\t96\n",
         2},
    };
    // A screen on which the window of scale 3 fits whole.
    constexpr int screen_width = 2560;
    XvfbServer server(screen_width, 1600);
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    std::optional<Rect> unscaled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(client.set_resources(c.resources));
        Environment settings = c.settings;
        if (std::none_of(settings.begin(), settings.end(),
                         [](const auto& setting) { return setting.first == "GDK_SCALE"; }))
            settings.emplace_back("GDK_SCALE", "");
        Game game(server, client, "scale-choice", settings);
        ASSERT_NE(game.window(), 0u) << "the game showed no window: " << game.output();
        // The whole board shows once the game has painted, at its size in screen pixels.
        const Image image =
            wait_for_settled(client, game.window(), patience_ms, [&](const Image& shown) {
                return unscaled || board_with_menu_bar(shown);
            });
        const Rect place = client.window_rect(game.window());
        if (!unscaled) {
            ASSERT_EQ(c.scale, 1);
            ASSERT_TRUE(board_with_menu_bar(image));
            unscaled = place;
        }
        EXPECT_EQ(place.right - place.left, c.scale * (unscaled->right - unscaled->left));
        EXPECT_EQ(place.bottom - place.top, c.scale * (unscaled->bottom - unscaled->top));
        // Centred across the screen, as at scale 1: within one enlarged pixel.
        EXPECT_NEAR((place.left + place.right) / 2, screen_width / 2, c.scale);
    }
}

// A TIRREL_SCALE that is no scale is refused before any window shows: one line naming the
// range, and a non-zero exit.
TEST(ScaledDesktop, ATirrelScaleOutsideOneToFourIsRefusedBeforeAnyWindow) {
    XvfbServer server;
    ASSERT_TRUE(server.started()) << "Xvfb did not start";
    XClient client(server.display_name());
    for (const char* value : {"0", "5", "-1", "2.0", "two", ""}) {
        SCOPED_TRACE(std::string("TIRREL_SCALE \"") + value + "\"");
        const std::string output = artifact_path("bad-scale.output.txt");
        ChildProcess game({TIRREL_BINARY},
                          {{"DISPLAY", server.display_name()}, {"TIRREL_SCALE", value}}, output);
        const std::optional<int> code = game.wait_for_exit(patience_ms);
        ASSERT_TRUE(code.has_value()) << "the game did not end";
        EXPECT_EQ(*code, 2);
        EXPECT_EQ(client.find_window(game.pid(), 0), 0u) << "a window showed";
        const std::string said = contents_of(output);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("TIRREL_SCALE"), std::string::npos) << said;
        EXPECT_NE(said.find("from 1 to 4"), std::string::npos) << said;
    }
}

} // namespace
} // namespace desktop
