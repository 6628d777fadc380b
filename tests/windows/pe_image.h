// Reads what the checks need from a 64-bit Windows executable file: its subsystem, export
// names, imported DLLs and resources. Plain byte reading, so no loader is involved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PeResource {
    uint32_t type = 0; // numbered types only: 3 icon, 14 icon group, 16 version, 24 manifest
    uint32_t name = 0; // the identifier, for numbered resources
    bool named = false;
    std::vector<uint8_t> data;
};

struct PeImage {
    uint16_t machine = 0;
    uint16_t subsystem = 0;
    std::vector<std::string> export_names;
    std::vector<std::string> imported_dlls;
    std::vector<PeResource> resources;
};

// The image in `bytes`, or the reason it cannot be read.
std::optional<PeImage> read_pe_image(const std::vector<uint8_t>& bytes, std::string* error);

std::vector<uint8_t> read_whole_file(const std::string& path);
