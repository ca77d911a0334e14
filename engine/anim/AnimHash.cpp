/*
 * Folds the text into a checksum one byte at a time, using a table built at compile time that
 * replaces eight single-bit steps per byte.
 */
#include "engine/anim/AnimHash.h"

#include <array>
#include <cstdint>

namespace eng {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

int AnimHash(std::string_view text) {
    // Empty text leaves this value as it is, so the two inversions cancel and the hash is 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : text) crc = kTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    // Modulo 2^32 since C++20: the same bits read as signed.
    return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace eng
