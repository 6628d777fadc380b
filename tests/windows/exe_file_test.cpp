// The Windows programs as files: what they export, import and carry as resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <set>

#include "tests/windows/pe_image.h"

namespace {

// The machine value of an x86-64 image, compared with PeImage::machine.
constexpr uint16_t machine_x86_64 = 0x8664;
constexpr uint16_t subsystem_gui = 2;
// Resource types as numbered in the resource tree; the same numbers are listed beside
// PeResource::type.
constexpr uint32_t resource_icon = 3;
constexpr uint32_t resource_icon_group = 14;
constexpr uint32_t resource_version = 16;
constexpr uint32_t resource_manifest = 24;

// On failure the path and reason become a non-fatal failure, and an empty PeImage is returned. The
// test then goes on, and its own checks fail on zeros and empty lists.
PeImage load(const char* path) {
    std::string error;
    const std::optional<PeImage> image = read_pe_image(read_whole_file(path), &error);
    if (!image) ADD_FAILURE() << path << ": " << error;
    return image.value_or(PeImage{});
}

// Exported C++ functions carry mangled names. __cxa_demangle returns a malloc'd string that the
// unique_ptr frees. A name it cannot demangle, such as a plain C name, is returned unchanged.
std::string demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

// Each byte is cast to unsigned char, since std::tolower is undefined for negative values other
// than EOF. For example, "KERNEL32.dll" becomes "kernel32.dll".
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Little-endian read. A read past the end gives 0, so a short buffer fails the checks instead of
// reading out of range. For example, bytes 30 00 give 48.
uint16_t u16(const std::vector<uint8_t>& data, size_t offset) {
    return offset + 2 <= data.size() ? static_cast<uint16_t>(data[offset] | data[offset + 1] << 8)
                                     : 0;
}
// Reads two 16-bit halves, low half first. For example, bytes 28 00 00 00 give 40.
uint32_t u32(const std::vector<uint8_t>& data, size_t offset) {
    return u16(data, offset) | static_cast<uint32_t>(u16(data, offset + 2)) << 16;
}

TEST(TirrelExe, IsASixtyFourBitProgramOfTheGuiSubsystem) {
    const PeImage image = load(TIRREL_EXE);
    EXPECT_EQ(image.machine, machine_x86_64);
    EXPECT_EQ(image.subsystem, subsystem_gui) << "a desktop program opens no console";
}

TEST(TirrelExe, ExportsExactlyTheFiveOperationsOfTheGameRecord) {
    std::set<std::string> exported;
    // Comparing sets after demangling ignores order and duplicates, but any extra or missing
    // export fails.
    for (const std::string& name : load(TIRREL_EXE).export_names)
        exported.insert(demangled(name));
    const std::set<std::string> expected{"Tirrel::NEWGAME()", "Tirrel::GUI()",
                                         "Tirrel::END_ANALYZE()",
                                         "Tirrel::CALCULATE(int, int, int)", "Tirrel::II()"};
    EXPECT_EQ(exported, expected);
}

TEST(TirrelExe, HoldsIconGroupOneHundredWithOneFortyEightPixelThirtyTwoBitImage) {
    const PeImage image = load(TIRREL_EXE);
    std::vector<const PeResource*> groups;
    for (const PeResource& resource : image.resources)
        if (resource.type == resource_icon_group) groups.push_back(&resource);
    // ASSERT ends the test here, because the next line needs groups[0].
    ASSERT_EQ(groups.size(), 1u) << "one icon group";
    const PeResource& group = *groups[0];
    EXPECT_FALSE(group.named);
    EXPECT_EQ(group.name, 100u);

    // The group's directory: reserved, type 1 (icon), count; then 14-byte entries.
    const std::vector<uint8_t>& directory = group.data;
    // Needs six header bytes plus one 14-byte entry. Only the first entry is read: width at 6,
    // height at 7, bits per pixel at 12, byte size at 14 and image id at 18.
    ASSERT_GE(directory.size(), 6u + 14u);
    EXPECT_EQ(u16(directory, 2), 1) << "an icon, not a cursor";
    ASSERT_EQ(u16(directory, 4), 1) << "one image";
    EXPECT_EQ(directory[6], 48) << "width";
    EXPECT_EQ(directory[7], 48) << "height";
    EXPECT_EQ(u16(directory, 12), 32) << "bits per pixel";
    const uint32_t image_size = u32(directory, 14);
    const uint16_t image_id = u16(directory, 18);

    // The image it names: a bitmap header of 48 x (2 x 48) at 32 bits, of the size listed.
    const PeResource* icon = nullptr;
    // The image is a separate type-3 resource whose numeric id equals the entry's id. If several
    // match, the last one is kept.
    for (const PeResource& resource : image.resources)
        if (resource.type == resource_icon && !resource.named && resource.name == image_id)
            icon = &resource;
    ASSERT_NE(icon, nullptr) << "the group names image " << image_id << ", which is missing";
    EXPECT_EQ(icon->data.size(), image_size);
    // The header size is at 0, width at 4, height at 8 and bit count at 14. The height is 96 = 2 ×
    // 48 because it counts the colour rows and the mask rows together.
    EXPECT_EQ(u32(icon->data, 0), 40u) << "a bitmap header";
    EXPECT_EQ(u32(icon->data, 4), 48u);
    EXPECT_EQ(u32(icon->data, 8), 96u) << "colour rows and mask";
    EXPECT_EQ(u16(icon->data, 14), 32);

    // A picture, not a blank: some pixels are opaque and not all of them alike.
    std::set<uint32_t> opaque_colours;
    // Pixels follow the 40-byte header for 48 × 48 × 4 = 9216 bytes, stopping early if the data is
    // shorter. Byte 3 of each pixel is alpha, and 0xFF means fully opaque.
    for (size_t pixel = 40; pixel + 4 <= 40 + 48 * 48 * 4 && pixel + 4 <= icon->data.size();
         pixel += 4)
        if (icon->data[pixel + 3] == 0xFF) opaque_colours.insert(u32(icon->data, pixel));
    // At least four distinct opaque colours rule out a blank or single-colour image.
    EXPECT_GE(opaque_colours.size(), 4u);
}

TEST(TirrelExe, HasNoVersionBlockAndNoManifest) {
    // Every resource is checked, so a version block or manifest under any id or language fails.
    for (const PeResource& resource : load(TIRREL_EXE).resources) {
        EXPECT_NE(resource.type, resource_version);
        EXPECT_NE(resource.type, resource_manifest);
    }
}

// Every Windows program of ours runs from its own file: GCC's runtime is linked in.
class WindowsProgram : public testing::TestWithParam<const char*> {};

TEST_P(WindowsProgram, ImportsOnlySystemDlls) {
    // Names are compared lowercased. Any import outside this set is a DLL that would have to ship
    // beside the program.
    const std::set<std::string> system_dlls{"kernel32.dll", "user32.dll", "gdi32.dll",
                                            "comctl32.dll", "msvcrt.dll"};
    const PeImage image = load(GetParam());
    // An empty list would pass the loop below without checking anything. It would also mean the
    // import directory was not read.
    EXPECT_FALSE(image.imported_dlls.empty());
    for (const std::string& dll : image.imported_dlls)
        EXPECT_TRUE(system_dlls.count(lower(dll))) << dll;
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsProgram,
                         testing::Values(TIRREL_EXE, TIRREL_REPLAY_EXE, TIRREL_PBRAIN_EXE));

// The console programs carry a version block and the manifest, each as resource 1 (the one the
// system reads), the manifest asking for no more rights than the invoker's and leaving the
// program DPI-unaware.
class ConsoleProgram : public testing::TestWithParam<const char*> {};

TEST_P(ConsoleProgram, HoldsVersionBlockAndManifestAsResourceOne) {
    const PeImage image = load(GetParam());
    std::vector<const PeResource*> versions, manifests;
    // Collected across the whole tree, so duplicates under other ids or languages break the count
    // of one.
    for (const PeResource& resource : image.resources) {
        if (resource.type == resource_version) versions.push_back(&resource);
        if (resource.type == resource_manifest) manifests.push_back(&resource);
    }
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_FALSE(versions[0]->named);
    EXPECT_EQ(versions[0]->name, 1u);
    ASSERT_EQ(manifests.size(), 1u);
    EXPECT_FALSE(manifests[0]->named);
    EXPECT_EQ(manifests[0]->name, 1u);
    // The bytes are searched as text, so the checks depend on exact spelling and quoting, e.g.
    // level="asInvoker" with double quotes.
    const std::string manifest(manifests[0]->data.begin(), manifests[0]->data.end());
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("<supportedOS "), std::string::npos) << manifest;
    // No element may hold the text true, which keeps any DPI-awareness setting off. Any other
    // element set to true also fails.
    EXPECT_EQ(manifest.find(">true<"), std::string::npos) << "DPI-aware: " << manifest;
}

INSTANTIATE_TEST_SUITE_P(Programs, ConsoleProgram,
                         testing::Values(TIRREL_REPLAY_EXE, TIRREL_PBRAIN_EXE));

} // namespace
