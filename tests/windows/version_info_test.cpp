// The version blocks of the Windows programs read back as Explorer's Properties > Details reads
// them, through GetFileVersionInfo and VerQueryValue: the console programs carry the project's
// version and names; tirrel.exe carries its icon group alone.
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

struct VersionedProgram {
    const char* name; // the test's
    const char* path;
    const char* description_word; // a word its description must hold
};

class VersionedProgramTest : public testing::TestWithParam<VersionedProgram> {};

TEST_P(VersionedProgramTest, ReadsBackTheProjectsVersionAndNames) {
    const std::string path = GetParam().path;
    std::vector<char> block = version_block(path.c_str());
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
    EXPECT_NE(description.find(GetParam().description_word), std::string::npos) << description;

    // What a person sees, for the record.
    for (const char* field : {"FileDescription", "FileVersion", "ProductName", "ProductVersion",
                              "CompanyName", "LegalCopyright", "OriginalFilename", "InternalName"})
        std::cout << name << " " << field << ": " << string_value(block, field) << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    ConsolePrograms, VersionedProgramTest,
    testing::Values(VersionedProgram{"pbrain_tirrel", TIRREL_PBRAIN_EXE, "tournament"},
                    VersionedProgram{"tirrel_replay", TIRREL_REPLAY_EXE, "replay"}),
    [](const testing::TestParamInfo<VersionedProgram>& info) { return info.param.name; });

TEST(TirrelExeResources, KeepsIconGroupOneHundredAndHasNoVersionBlock) {
    EXPECT_TRUE(version_block(TIRREL_EXE).empty());
    HMODULE module = LoadLibraryExA(TIRREL_EXE, nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(14)), nullptr)
        << "no icon group 100";
    FreeLibrary(module);
}

} // namespace
