// Reading a 64-bit Windows executable: headers, sections, the export, import and resource
// directories. Every offset is checked against the file's size; a bad file gives an error.
#include "tests/windows/pe_image.h"

#include <fstream>
#include <iterator>

namespace {

// Keeps a reference, so the byte vector must outlive the reader. Reads outside the file give 0 or
// an empty result, which callers treat as absent data.
class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    // Done in 64 bits, so offsets built from 32-bit fields plus small constants do not wrap. A
    // size-0 read fits even at the end of the file.
    bool fits(uint64_t offset, uint64_t size) const { return offset + size <= bytes_.size(); }
    uint16_t u16(uint64_t offset) const {
        return fits(offset, 2) ? static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8)
                               : 0;
    }
    uint32_t u32(uint64_t offset) const {
        return fits(offset, 4) ? u16(offset) | static_cast<uint32_t>(u16(offset + 2)) << 16 : 0;
    }
    // Reads up to a NUL byte. If the file ends first, the characters read so far are returned.
    std::string text(uint64_t offset) const {
        std::string result;
        while (offset < bytes_.size() && bytes_[offset] != 0)
            result += static_cast<char>(bytes_[offset++]);
        return result;
    }
    // Returns nothing, rather than a partial range, when the range runs past the end; a resource
    // that overruns the file gets empty data.
    std::vector<uint8_t> slice(uint64_t offset, uint64_t size) const {
        if (!fits(offset, size)) return {};
        return {bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset + size)};
    }

  private:
    const std::vector<uint8_t>& bytes_;
};

// address is the section's starting RVA. size is the larger of its virtual and raw sizes.
// file_offset is where its raw data begins.
struct Section {
    uint32_t address;
    uint32_t size;
    uint32_t file_offset;
};

// The file offset of a relative virtual address, when a section holds it.
std::optional<uint64_t> file_offset(const std::vector<Section>& sections, uint32_t address) {
    // The first section containing the address wins. For example, with a section at 0x1000 and
    // file offset 0x400, address 0x1234 maps to 0x634.
    for (const Section& section : sections) {
        if (address >= section.address && address < section.address + section.size)
            return uint64_t{section.file_offset} + (address - section.address);
    }
    return std::nullopt;
}

// Indices into the optional header's array of data directories.
constexpr int export_directory = 0;
constexpr int import_directory = 1;
constexpr int resource_directory = 2;

// Walks the three levels of the resource tree (type, name, language) below `root`.
void read_resources(const Reader& reader, const std::vector<Section>& sections, uint64_t root,
                    PeImage* image) {
    // A directory is a 16-byte header, with its counts of string-named and numbered entries at 12
    // and 14. Then come 8-byte entries of (name or id, target). The 4096 cap bounds the loop when
    // a count is corrupt.
    auto entries = [&](uint64_t directory, auto&& visit) {
        const uint32_t count = uint32_t{reader.u16(directory + 12)} + reader.u16(directory + 14);
        for (uint32_t i = 0; i < count && i < 4096; ++i) {
            const uint64_t entry = directory + 16 + uint64_t{i} * 8;
            visit(reader.u32(entry), reader.u32(entry + 4));
        }
    };
    entries(root, [&](uint32_t type, uint32_t type_target) {
        // A set high bit marks a subdirectory, whose offset is relative to the resource root. A
        // leaf found at the type or name level is skipped.
        if ((type_target & 0x80000000u) == 0) return;
        entries(root + (type_target & 0x7FFFFFFFu), [&](uint32_t name, uint32_t name_target) {
            if ((name_target & 0x80000000u) == 0) return;
            // At the language level the target must be a leaf. It is an offset from the root to a
            // data entry holding the data's RVA, then its size.
            entries(root + (name_target & 0x7FFFFFFFu), [&](uint32_t, uint32_t leaf) {
                if ((leaf & 0x80000000u) != 0) return;
                const uint64_t data_entry = root + leaf;
                const auto data = file_offset(sections, reader.u32(data_entry));
                PeResource resource;
                resource.type = type;
                // A set high bit means a string name. Such resources get name 0 with named true,
                // so they stay distinct from numbered id 0.
                resource.named = (name & 0x80000000u) != 0;
                resource.name = resource.named ? 0 : name;
                // If no section holds the data's RVA, the resource is still listed, with empty
                // data.
                if (data) resource.data = reader.slice(*data, reader.u32(data_entry + 4));
                image->resources.push_back(std::move(resource));
            });
        });
    });
}

} // namespace

std::optional<PeImage> read_pe_image(const std::vector<uint8_t>& bytes, std::string* error) {
    const Reader reader(bytes);
    if (reader.u16(0) != 0x5A4D) {
        *error = "no MZ header";
        return std::nullopt;
    }
    // The PE header's offset is stored at 0x3C. A value outside the file reads as 0 and fails the
    // signature check.
    const uint64_t pe = reader.u32(0x3C);
    if (reader.u32(pe) != 0x00004550) {
        *error = "no PE signature";
        return std::nullopt;
    }
    PeImage image;
    // COFF header fields: machine at +4, section count at +6 and optional header size at +20. The
    // optional header begins at +24.
    image.machine = reader.u16(pe + 4);
    const uint16_t section_count = reader.u16(pe + 6);
    const uint16_t optional_size = reader.u16(pe + 20);
    const uint64_t optional = pe + 24;
    if (reader.u16(optional) != 0x20B) {
        *error = "not a 64-bit (PE32+) image";
        return std::nullopt;
    }
    // In the PE32+ layout the subsystem is at 68 and the directory count at 108. Directories
    // follow from 112, 8 bytes each: RVA, then size.
    image.subsystem = reader.u16(optional + 68);
    const uint32_t directory_count = reader.u32(optional + 108);
    auto directory = [&](int index) -> std::pair<uint32_t, uint32_t> {
        // A directory beyond the count the file declares reads as absent, (0, 0).
        if (static_cast<uint32_t>(index) >= directory_count) return {0, 0};
        return {reader.u32(optional + 112 + index * 8), reader.u32(optional + 116 + index * 8)};
    };

    std::vector<Section> sections;
    // The table starts after the optional header's declared size, not a fixed one. Each 40-byte
    // header has virtual size at 8, RVA at 12, raw size at 16 and raw offset at 20.
    const uint64_t section_table = optional + optional_size;
    for (uint16_t i = 0; i < section_count; ++i) {
        const uint64_t header = section_table + uint64_t{i} * 40;
        const uint32_t virtual_size = reader.u32(header + 8);
        const uint32_t raw_size = reader.u32(header + 16);
        sections.push_back({reader.u32(header + 12),
                            virtual_size > raw_size ? virtual_size : raw_size,
                            reader.u32(header + 20)});
    }

    if (const auto [address, size] = directory(export_directory); address != 0 && size != 0) {
        if (const auto exports = file_offset(sections, address)) {
            // The name count is at 24 and the RVA of the name-pointer array at 32. Each 4-byte
            // pointer is the RVA of a NUL-terminated name. The loop is capped at 65536.
            const uint32_t name_count = reader.u32(*exports + 24);
            const auto names = file_offset(sections, reader.u32(*exports + 32));
            for (uint32_t i = 0; names && i < name_count && i < 65536; ++i) {
                if (const auto name = file_offset(sections, reader.u32(*names + uint64_t{i} * 4)))
                    image.export_names.push_back(reader.text(*name));
            }
        }
    }
    if (const auto [address, size] = directory(import_directory); address != 0 && size != 0) {
        if (const auto imports = file_offset(sections, address)) {
            // Descriptors are 20 bytes, with the DLL name's RVA at 12. The list ends at a
            // descriptor whose name RVA is 0, or at the end of the file.
            for (uint64_t descriptor = *imports; reader.fits(descriptor, 20); descriptor += 20) {
                const uint32_t name_address = reader.u32(descriptor + 12);
                if (name_address == 0) break;
                if (const auto name = file_offset(sections, name_address))
                    image.imported_dlls.push_back(reader.text(*name));
            }
        }
    }
    if (const auto [address, size] = directory(resource_directory); address != 0 && size != 0) {
        if (const auto root = file_offset(sections, address))
            read_resources(reader, sections, *root, &image);
    }
    return image;
}

std::vector<uint8_t> read_whole_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which read_pe_image reports as having no
    // MZ header.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
