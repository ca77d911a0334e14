/*
 * Converts 16-bit PCM clips to and from RIFF/WAVE bytes. Encode writes a fixed 44-byte header
 * followed by the samples, while Decode walks the chunks and so also accepts files with extra
 * ones. Both go through the small byte helpers, which fix little-endian order whatever the host
 * uses.
 */
#include "tools/sfx/lib/WavFile.h"

#include <cstring>
#include <string_view>

namespace assetgen {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}

// The caller must make sure that four bytes exist at this offset. Widening before the shift keeps
// a high top byte out of the sign bit of int.
uint32_t GetU32(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8) |
           (static_cast<uint32_t>(in[at + 2]) << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}

uint16_t GetU16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

// Compares four bytes whatever the tag's length, so tags must have at least four characters; "fmt
// " needs its trailing space.
bool HasTag(const std::vector<uint8_t>& in, size_t at, std::string_view tag) {
    return at + 4 <= in.size() && std::memcmp(in.data() + at, tag.data(), 4) == 0;
}

}  // namespace

std::vector<uint8_t> WavFile::Encode() const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size: 44 - 8 = 36.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, static_cast<uint16_t>(bitsPerSample));
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

std::optional<WavFile> WavFile::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || !HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) return std::nullopt;
    WavFile wav;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = GetU32(bytes, at + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than remain rejects the whole file.
        if (body + size > bytes.size()) return std::nullopt;
        if (HasTag(bytes, at, "fmt ")) {
            if (size < 16 || GetU16(bytes, body) != 1) return std::nullopt;
            wav.channels = GetU16(bytes, body + 2);
            wav.sampleRate = static_cast<int>(GetU32(bytes, body + 4));
            wav.bitsPerSample = GetU16(bytes, body + 14);
            haveFormat = true;
        } else if (HasTag(bytes, at, "data")) {
            // The format has to come before the data.
            if (!haveFormat || wav.bitsPerSample != 16) return std::nullopt;
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(GetU16(bytes, body + 2 * i));
            return wav;
        }
        // RIFF pads odd chunks to even length: a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace assetgen
