// Writes pictures as PNG files with nothing but the standard library: the icon generator's
// desktop icons and the README's screenshot. The picture data is compressed with deflate's
// fixed codes and runs of repeated bytes, which suits drawn pictures of flat colours well
// (each row first gets the PNG filter that leaves it most zeros).
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace png_file {

namespace detail {

inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Bits go into bytes from the lowest bit up, as deflate wants.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // Huffman codes are sent from their highest bit down.
    void code(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void flush() {
        if (used_ > 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

  private:
    void bit(uint32_t value) {
        current_ = static_cast<uint8_t>(current_ | value << used_);
        if (++used_ == 8) flush();
    }
    std::vector<uint8_t>& out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// Deflate's fixed code for a literal byte or a length symbol (256 to 287).
inline void fixed_symbol(BitWriter& writer, int symbol) {
    if (symbol < 144)
        writer.code(0x30 + symbol, 8);
    else if (symbol < 256)
        writer.code(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        writer.code(symbol - 256, 7);
    else
        writer.code(0xC0 + (symbol - 280), 8);
}

// A repeat of the byte before, `length` (3 to 258) times: a match at distance 1.
inline void repeat_previous(BitWriter& writer, int length) {
    static constexpr std::array<int, 29> base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int index = 28;
    while (base[index] > length)
        --index;
    fixed_symbol(writer, 257 + index);
    writer.bits(static_cast<uint32_t>(length - base[index]), extra[index]);
    writer.code(0, 5); // distance code 0: one byte back
}

// The zlib stream of `data`: one block with the fixed codes.
inline std::vector<uint8_t> zlib_stream(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out{0x78, 0x01};
    BitWriter writer(out);
    writer.bits(1, 1); // the last block
    writer.bits(1, 2); // fixed codes
    size_t i = 0;
    while (i < data.size()) {
        size_t run = 0;
        if (i > 0)
            while (run < 258 && i + run < data.size() && data[i + run] == data[i - 1])
                ++run;
        if (run >= 3) {
            repeat_previous(writer, static_cast<int>(run));
            i += run;
        } else {
            fixed_symbol(writer, data[i]);
            ++i;
        }
    }
    fixed_symbol(writer, 256); // end of block
    writer.flush();
    const uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(check >> shift));
    return out;
}

inline void put_be32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_be32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(out.data() + start, out.size() - start));
}

} // namespace detail

// The PNG file of a picture whose pixels are 0xAARRGGBB, row by row from the top left; with
// `alpha` false the alpha bytes are ignored and the file holds RGB only.
inline std::vector<uint8_t> encode(int width, int height, const std::vector<uint32_t>& pixels,
                                   bool alpha) {
    const size_t channels = alpha ? 4 : 3;
    const size_t row_bytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> raw(row_bytes * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size() && i * channels < raw.size(); ++i) {
        const uint32_t pixel = pixels[i];
        uint8_t* out = &raw[i * channels];
        out[0] = static_cast<uint8_t>(pixel >> 16);
        out[1] = static_cast<uint8_t>(pixel >> 8);
        out[2] = static_cast<uint8_t>(pixel);
        if (alpha) out[3] = static_cast<uint8_t>(pixel >> 24);
    }

    // Each row with the filter (none, sub or up) whose bytes are smallest as signed values.
    std::vector<uint8_t> filtered;
    filtered.reserve((row_bytes + 1) * static_cast<size_t>(height));
    std::vector<uint8_t> candidate(row_bytes);
    std::vector<uint8_t> best(row_bytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &raw[static_cast<size_t>(y) * row_bytes];
        const uint8_t* above = y > 0 ? row - row_bytes : nullptr;
        long best_cost = -1;
        uint8_t best_filter = 0;
        for (uint8_t filter = 0; filter <= 2; ++filter) {
            long cost = 0;
            for (size_t x = 0; x < row_bytes; ++x) {
                uint8_t predictor = 0;
                if (filter == 1 && x >= channels) predictor = row[x - channels];
                if (filter == 2 && above != nullptr) predictor = above[x];
                candidate[x] = static_cast<uint8_t>(row[x] - predictor);
                cost += std::abs(static_cast<int8_t>(candidate[x]));
            }
            if (best_cost < 0 || cost < best_cost) {
                best_cost = cost;
                best_filter = filter;
                best = candidate;
            }
        }
        filtered.push_back(best_filter);
        filtered.insert(filtered.end(), best.begin(), best.end());
    }

    std::vector<uint8_t> header;
    detail::put_be32(header, static_cast<uint32_t>(width));
    detail::put_be32(header, static_cast<uint32_t>(height));
    header.push_back(8);                                   // bits per channel
    header.push_back(static_cast<uint8_t>(alpha ? 6 : 2)); // RGBA or RGB
    header.push_back(0);                                   // deflate
    header.push_back(0);                                   // adaptive filters
    header.push_back(0);                                   // not interlaced

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    detail::chunk(file, "IHDR", header);
    detail::chunk(file, "IDAT", detail::zlib_stream(filtered));
    detail::chunk(file, "IEND", {});
    return file;
}

} // namespace png_file
