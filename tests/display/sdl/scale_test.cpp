// The desktop's integer scale, from TIRREL_SCALE, GDK_SCALE and Xft.dpi in that order.
#include "display/sdl/scale.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlScale, ChosenFromTheFirstSettingThatCounts) {
    struct Case {
        const char* tirrel_scale;
        const char* gdk_scale;
        const char* xft_dpi;
        int scale;
        bool refused;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1, false}, {"2", "3", "288", 2, false},
        {"4", nullptr, nullptr, 4, false},     {"1", "2", nullptr, 1, false},
        {nullptr, "2", "96", 2, false},        {nullptr, "9", nullptr, 4, false},
        {nullptr, "0", "192", 2, false},   // no use as a scale: the resolution counts
        {nullptr, "1.5", "192", 2, false}, // no whole number
        {nullptr, "", "192", 2, false},        {nullptr, nullptr, "96", 1, false},
        {nullptr, nullptr, "191.9", 1, false}, {nullptr, nullptr, "192", 2, false},
        {nullptr, nullptr, "200.5", 2, false}, {nullptr, nullptr, "480", 4, false},
        {nullptr, nullptr, "72", 1, false},    {nullptr, nullptr, "lots", 1, false},
        {"0", nullptr, nullptr, 1, true},      {"5", nullptr, nullptr, 1, true},
        {"-1", nullptr, nullptr, 1, true},     {"2x", nullptr, nullptr, 1, true},
        {"", "2", nullptr, 1, true},           {"99999999999999999999", nullptr, nullptr, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "TIRREL_SCALE " << (c.tirrel_scale ? c.tirrel_scale : "(unset)")
                     << ", GDK_SCALE " << (c.gdk_scale ? c.gdk_scale : "(unset)") << ", Xft.dpi "
                     << (c.xft_dpi ? c.xft_dpi : "(unset)"));
        const sdl_backend::ScaleChoice choice =
            sdl_backend::choose_scale(c.tirrel_scale, c.gdk_scale, c.xft_dpi);
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(!choice.error.empty(), c.refused) << choice.error;
        if (c.refused) {
            EXPECT_NE(choice.error.find("from 1 to 4"), std::string::npos);
        }
    }
}

// The X server's resources as xrdb leaves them: one "name:<tab>value" a line.
TEST(SdlScale, FindsXftDpiAmongTheServersResources) {
    struct Case {
        const char* resources;
        const char* dpi;
    };
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"Xft.dpi:\t192\n", "192"},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", "144.5"},
        {"Xft.dpi:192", "192"},             // the last line without its end
        {"  Xft.dpi :  288 \t\r\n", "288"}, // spaces around the name and value
        {"Xft.dpiX:\t192\n", ""},           // another name that starts alike
        {"*dpi:\t192\nXft.hinting:\t1\n", ""},
        {"Xft.dpi:\t\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources != nullptr ? c.resources : "(none)");
        EXPECT_EQ(sdl_backend::xft_dpi_of(c.resources), c.dpi);
    }
}

} // namespace
