// The version blocks of the Windows programs read back as Explorer's Properties > Details reads
// them, through GetFileVersionInfo and VerQueryValue, and their icons as the system finds them:
// the console programs carry the project's version and names; tirrel.exe carries its icon group
// alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr DWORD fixed_info_signature = 0xFEEF04BD;

std::string file_name(const std::string& path) {
    return path.substr(path.find_last_of("/\\") + 1);
}

// The version block of the file at `path`, empty when it has none.
std::vector<char> version_block(const char* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) return {};
    return block;
}

// A string of the block, in the first language and code page it lists.
std::string string_value(std::vector<char>& block, const char* name) {
    struct Translation {
        WORD language;
        WORD code_page;
    };
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < sizeof(Translation))
        return "(no translation listed)";
    const Translation translation = *static_cast<const Translation*>(value);
    char path[96];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation.language,
                  translation.code_page, name);
    if (!VerQueryValueA(block.data(), path, &value, &length) || value == nullptr)
        return "(missing)";
    return static_cast<const char*>(value);
}

// The licence's copyright line, which the programs state as their own.
std::string copyright_line() {
    std::ifstream licence(TIRREL_LICENSE);
    std::string line;
    while (std::getline(licence, line))
        if (line.rfind("Copyright ", 0) == 0) return line;
    return "(no copyright line in " TIRREL_LICENSE ")";
}

// The programs as the system reads their resources: a console program carries a version block
// (whose description holds a word of its own) and no icon; tirrel.exe carries icon group 100
// and no version block.
struct ProgramResources {
    const char* name; // the test's
    const char* path;
    const char* description_word; // a word its description must hold; none: no version block
    bool icon_group;              // icon group 100
};

void PrintTo(const ProgramResources& program, std::ostream* out) {
    *out << program.name;
}

// Whether the system finds icon group 100 in the program, loaded as data.
bool has_icon_group_100(const char* path) {
    HMODULE module =
        LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    EXPECT_NE(module, nullptr) << path << ": error " << GetLastError();
    if (module == nullptr) return false;
    const bool found =
        FindResourceA(module, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(14)) != nullptr;
    FreeLibrary(module);
    return found;
}

class ProgramResourcesTest : public testing::TestWithParam<ProgramResources> {};

TEST_P(ProgramResourcesTest, ReadBackAsTheProjectsVersionAndNamesOrItsIcon) {
    const ProgramResources& program = GetParam();
    const std::string path = program.path;
    EXPECT_EQ(has_icon_group_100(program.path), program.icon_group) << "icon group 100";
    std::vector<char> block = version_block(path.c_str());
    if (program.description_word == nullptr) {
        EXPECT_TRUE(block.empty()) << path << " has a version block";
        return;
    }
    ASSERT_FALSE(block.empty()) << path << " has no version block (error " << GetLastError() << ")";

    // The numbers: 1.2.3 is file and product version 1.2.3.0.
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(TIRREL_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const VS_FIXEDFILEINFO fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed.dwSignature, fixed_info_signature);
    EXPECT_EQ(fixed.dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed.dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed.dwProductVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed.dwProductVersionLS, patch << 16);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    // The strings Properties > Details shows.
    const std::string version =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + ".0";
    const std::string name = file_name(path);
    const std::string description = string_value(block, "FileDescription");
    EXPECT_EQ(string_value(block, "FileVersion"), version);
    EXPECT_EQ(string_value(block, "ProductVersion"), version);
    EXPECT_EQ(string_value(block, "ProductName"), "Tirrel");
    EXPECT_EQ(string_value(block, "CompanyName"), "The Tirrel developers");
    EXPECT_EQ(string_value(block, "LegalCopyright"), copyright_line());
    EXPECT_EQ(string_value(block, "OriginalFilename"), name);
    EXPECT_EQ(string_value(block, "InternalName"), name.substr(0, name.rfind('.')));
    EXPECT_NE(description.find(program.description_word), std::string::npos) << description;

    // What a person sees, for the record.
    for (const char* field : {"FileDescription", "FileVersion", "ProductName", "ProductVersion",
                              "CompanyName", "LegalCopyright", "OriginalFilename", "InternalName"})
        std::cout << name << " " << field << ": " << string_value(block, field) << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramResourcesTest,
    testing::Values(ProgramResources{"pbrain_tirrel", TIRREL_PBRAIN_EXE, "tournament", false},
                    ProgramResources{"tirrel_replay", TIRREL_REPLAY_EXE, "replay", false},
                    ProgramResources{"tirrel", TIRREL_EXE, nullptr, true}),
    [](const testing::TestParamInfo<ProgramResources>& info) { return info.param.name; });

} // namespace
