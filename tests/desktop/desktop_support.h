// What the Linux desktop tests share: how long they wait, where the board starts in the client
// area, where they keep what they saw, and how they read a program's output file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace desktop {

inline constexpr int patience_ms = 15000; // generous: the test build runs under sanitizers
inline constexpr int board_margin_top =
    8; // the game places cell (0, 0) this far below the client top

// A file in the test's artifacts folder, made on first use.
inline std::string artifact_path(const std::string& name) {
    std::filesystem::create_directories(TIRREL_DESKTOP_ARTIFACTS);
    return std::string(TIRREL_DESKTOP_ARTIFACTS) + "/" + name;
}

inline std::string contents_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace desktop
