#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace {

namespace fs = std::filesystem;

std::string CodePoint(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, " U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AddText(const std::string& utf8, std::set<uint32_t>& out) {
    for (uint32_t c : eng::TextLayout::DecodeUtf8(utf8)) out.insert(c);
}

void AddJsonStrings(const nlohmann::json& value, std::set<uint32_t>& out) {
    if (value.is_string()) {
        AddText(value.get<std::string>(), out);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            AddText(key, out);
            AddJsonStrings(item, out);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) AddJsonStrings(item, out);
    }
}

// The characters between the double quotes of a C++ source, escapes left as written
// (what they stand for is ASCII or spelled out as \u, which the fonts keep either way).
void AddLiterals(const std::string& source, std::set<uint32_t>& out) {
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"') continue;
        size_t end = i + 1;
        while (end < source.size() && source[end] != '"' && source[end] != '\n')
            end += source[end] == '\\' ? 2 : 1;
        if (end < source.size() && source[end] == '"') AddText(source.substr(i + 1, end - i - 1), out);
        i = end;
    }
}

// Every character the game can put on screen: its tables' and stages' strings and the
// texts written in its code.
std::set<uint32_t> GameCharacters() {
    std::set<uint32_t> chars;
    for (const auto& entry : fs::recursive_directory_iterator("assets")) {
        if (entry.path().extension() != ".json") continue;
        AddJsonStrings(nlohmann::json::parse(ReadText(entry.path())), chars);
    }
    for (const char* folder : {"src", "engine", "apps"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (ext == ".cpp" || ext == ".h") AddLiterals(ReadText(entry.path()), chars);
        }
    }
    return chars;
}

// The shipped fonts are cut from Debian's DejaVu (tools/scripts/cut_fonts.py): each
// must still draw every character of the game's texts that the full font draws, with
// the same advance, and keep the kerning of Latin letters.
TEST(FontAssetTest, CutFontsKeepEveryGlyphTheGameTextsUse) {
    const std::set<uint32_t> chars = GameCharacters();
    ASSERT_GT(chars.size(), 95u) << "the texts were not found (run from the source root)";
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(name);
        const fs::path full = fs::path("/usr/share/fonts/truetype/dejavu") / name;
        ASSERT_TRUE(fs::exists(full)) << "fonts-dejavu-core is missing";
        const auto original = eng::Font::FromMemory(ReadText(full), name);
        const auto cut = eng::Font::FromMemory(ReadText(fs::path("assets/Fonts") / name), name);
        ASSERT_TRUE(original && cut);
        EXPECT_LT(fs::file_size(fs::path("assets/Fonts") / name), fs::file_size(full) / 4) << "not cut";
        std::string missing;
        for (uint32_t c : chars) {
            if (!original->HasGlyph(c)) continue;
            if (!cut->HasGlyph(c)) {
                missing += CodePoint(c);
                continue;
            }
            EXPECT_FLOAT_EQ(cut->Advance(c, 100), original->Advance(c, 100)) << CodePoint(c);
        }
        EXPECT_EQ(missing, "") << "rerun tools/scripts/cut_fonts.py";
        int kernedPairs = 0;
        for (uint32_t a = 'A'; a <= 'z'; ++a) {
            for (uint32_t b = 'A'; b <= 'z'; ++b) {
                const float kern = original->Kerning(a, b, 100);
                kernedPairs += kern != 0;
                EXPECT_FLOAT_EQ(cut->Kerning(a, b, 100), kern) << char(a) << char(b);
            }
        }
        EXPECT_GT(kernedPairs, 0);
    }
}

}  // namespace
