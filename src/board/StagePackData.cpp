/*
 * Reads the table of stage packs and works out which pack's look a stage takes. A row is checked
 * by itself in Param::FromJson and the rows against each other in StagePackData::FromJson, so
 * lookups on an accepted table can count on runs that start at stage 1 and join end to end.
 * Readers report failure by an empty result and put the reason in error. The Param pointers handed
 * out by Find point into the table's own rows, so they last only as long as that table does.
 */
#include "src/board/StagePackData.h"

#include <map>
#include <set>

#include "engine/storage/JsonRead.h"
#include "engine/storage/ResourceLoader.h"
#include "src/board/GeneratedStages.h"

namespace {

// The position is the colour index: word i fills TileColors[i], and TileMaterial takes the same
// index. Reordering the words would swap colours on the boards, and changing one means changing
// the key in the table too.
constexpr const char* kColorWords[4] = {"緑", "オレンジ", "白", "ピンク"};

// A value that is not a string fails the same way as a malformed colour. out is written only on
// success.
bool ReadColor(const nlohmann::json& value, const std::string& what, eng::Vector4& out, std::string& error) {
    const std::optional<eng::Vector4> colour =
        value.is_string() ? StagePackData::ParseColor(value.get<std::string>()) : std::nullopt;
    if (!colour) {
        error = what + ": expected a colour \"#RRGGBB\", got " + value.dump();
        return false;
    }
    out = *colour;
    return true;
}

// The limit counts bytes, not characters. A kana takes three bytes in UTF-8, so a title of 24
// bytes holds eight of them.
bool ReadLength(const std::string& text, const char* field, size_t max, std::string& error) {
    if (!text.empty() && text.size() <= max) return true;
    error = std::string("field \"") + field + "\": 1 to " + std::to_string(max) + " bytes, got " +
            std::to_string(text.size());
    return false;
}

}  // namespace

std::optional<eng::Vector4> StagePackData::ParseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    float channels[3];
    for (size_t c = 0; c < 3; ++c) {
        int value = 0;
        // Channel c has its two hex digits at 1 + 2c and 2 + 2c, after the '#'. "#FF8000" gives
        // 255, 128 and 0, which become 1.0, about 0.502 and 0.0.
        for (size_t k = 1 + 2 * c; k < 3 + 2 * c; ++k) {
            const char h = text[k];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return eng::Vector4(channels[0], channels[1], channels[2], 1.0f);
}

// The checks run in order and the first failure ends the read, so error describes one problem at a
// time.
std::optional<StagePackData::Param> StagePackData::Param::FromJson(const nlohmann::json& row,
                                                                   std::string& error) {
    Param param;
    if (!eng::ReadString(row, "PackName", param.PackName, error) ||
        !eng::ReadIntInRange(row, "FirstStage", 1, 255, param.FirstStage, error) ||
        !eng::ReadIntInRange(row, "LastStage", 1, 255, param.LastStage, error) ||
        !eng::ReadString(row, "Title", param.Title, error) ||
        !eng::ReadString(row, "Subtitle", param.Subtitle, error))
        return std::nullopt;
    if (param.PackName.empty()) {
        error = "field \"PackName\": empty";
        return std::nullopt;
    }
    // Equal numbers pass: a pack may hold a single stage.
    if (param.LastStage < param.FirstStage) {
        error = "LastStage " + std::to_string(param.LastStage) + " comes before FirstStage " +
                std::to_string(param.FirstStage);
        return std::nullopt;
    }
    if (!ReadLength(param.Title, "Title", MaxTitleLength, error) ||
        !ReadLength(param.Subtitle, "Subtitle", MaxSubtitleLength, error))
        return std::nullopt;

    const nlohmann::json* tiles = nullptr;
    if (!eng::ReadObject(row, "TileColors", tiles, error)) return std::nullopt;
    // Exactly four keys, together with the search for each of the four words below, leaves no room
    // for an extra or misspelt one.
    if (tiles->size() != 4) {
        error = "field \"TileColors\": one colour for each of 緑, オレンジ, 白 and ピンク";
        return std::nullopt;
    }
    for (size_t i = 0; i < 4; ++i) {
        const auto found = tiles->find(kColorWords[i]);
        if (found == tiles->end()) {
            error = std::string("field \"TileColors\": no colour for ") + kColorWords[i];
            return std::nullopt;
        }
        if (!ReadColor(*found, std::string("TileColors.") + kColorWords[i], param.TileColors[i], error))
            return std::nullopt;
    }
    const auto ground = row.find("GroundColor");
    if (ground == row.end()) {
        error = "field \"GroundColor\": missing";
        return std::nullopt;
    }
    if (!ReadColor(*ground, "GroundColor", param.GroundColor, error)) return std::nullopt;

    const nlohmann::json* props = nullptr;
    if (!eng::ReadArray(row, "Props", props, error)) return std::nullopt;
    // An empty list is accepted and gives a pack without scenery. Kinds are kept as written;
    // whether one exists is not checked here.
    for (size_t i = 0; i < props->size(); ++i) {
        if (!(*props)[i].is_string() || (*props)[i].get<std::string>().empty()) {
            error = "Props[" + std::to_string(i) + "]: expected a scenery kind, got " + (*props)[i].dump();
            return std::nullopt;
        }
        param.Props.push_back((*props)[i].get<std::string>());
    }
    return param;
}

const std::vector<StagePackData::Param>& StagePackData::Rows() const { return FirstSheetRows(sheets); }

// In a table accepted by FromJson no two runs overlap, so the first match is the only one. Stage
// 0, negative numbers and stages past the last pack give null.
const StagePackData::Param* StagePackData::Find(int stage) const {
    for (const Param& row : Rows()) {
        if (row.Holds(stage)) return &row;
    }
    return nullptr;
}

// Leading zeros do not matter, so "Stage07" and "Stage007" both give 7. The prefix alone is
// refused.
std::optional<int> StagePackData::NumberOf(std::string_view stageName) {
    constexpr std::string_view prefix = "Stage";
    if (stageName.size() <= prefix.size() || stageName.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    int number = 0;
    for (const char c : stageName.substr(prefix.size())) {
        // The size test looks at the number before the next digit joins it: "Stage9999" passes,
        // while "Stage12345" stops at the 5 because 1234 is already above 999. This keeps the int
        // far from overflow.
        if (c < '0' || c > '9' || number > 999) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

const StagePackData::Param* StagePackData::Find(std::string_view stageName) const {
    const std::optional<int> number = NumberOf(stageName);
    return number ? Find(*number) : nullptr;
}

std::optional<StagePackData> StagePackData::FromJson(const nlohmann::json& json, std::string& error) {
    std::optional<StagePackData> table = ReadSheetTable<StagePackData>(json, error);
    if (!table) return std::nullopt;
    std::set<std::string> names;
    // next is the stage the coming row must begin at. After a pack of 1 to 10 it is 11, so a row
    // beginning at 10 (overlap) or 12 (gap) is refused.
    int next = 1;
    for (const Param& row : table->Rows()) {
        // Names must differ because TileMaterial keeps its materials by pack name; two packs
        // sharing one would compete for the same entries.
        if (!names.insert(row.PackName).second) {
            error = "pack " + row.PackName + " is named twice";
            return std::nullopt;
        }
        if (row.FirstStage != next) {
            error = "pack " + row.PackName + " begins at stage " + std::to_string(row.FirstStage) +
                    ", not at " + std::to_string(next) + " where the pack before it ends";
            return std::nullopt;
        }
        next = row.LastStage + 1;
    }
    return table;
}

// Asking for the resource first keeps a stage set without packs quiet, since GetInstance logs an
// error whenever it finds no table.
const StagePackData* StagePackData::Shipped() {
    if (!eng::ResourceLoader::Exists(std::string(TablesFolder) + TableName)) return nullptr;
    return GetInstance(TableName);
}

// A generated stage's own pack goes first, even if a shipped pack also holds the number. With a
// last pack ending at 60, stage 75 takes that pack's look, while stage 0 gets null. The empty
// check must stay ahead of back().
const StagePackData::Param* StagePackData::Of(int number) {
    if (const Param* own = GeneratedStages::Pack(number)) return own;
    const StagePackData* packs = Shipped();
    if (!packs || packs->Rows().empty()) return nullptr;
    if (const Param* pack = packs->Find(number)) return pack;
    return number > packs->Rows().back().LastStage ? &packs->Rows().back() : nullptr;
}

std::shared_ptr<eng::Material> StagePackData::TileMaterial(const Param& pack, size_t colorIndex) {
    if (colorIndex >= pack.TileColors.size()) return nullptr;
    static std::map<std::pair<std::string, size_t>, std::shared_ptr<eng::Material>> made;
    // A new key starts as a null pointer, and the reference lets the assignment below fill the
    // stored entry. Entries are not removed, so a material stays alive for the rest of the run.
    auto& material = made[{pack.PackName, colorIndex}];
    // A table reloaded by a test may give a pack other colours under the same name.
    if (!material || material->color != pack.TileColors[colorIndex]) {
        material = eng::Material::Create("panel_" + pack.PackName + "_" + std::to_string(colorIndex),
                                         pack.TileColors[colorIndex]);
    }
    return material;
}
