/*
 * Turns a stage with its solution into a short text code and back, and proves that a decoded stage
 * can be played. Encode packs map, table words, items and solution through Writer, and Frame adds
 * version, length and checksum before the base64 step. Decode undoes this in the same order with a
 * Reader, so a change to the field order in one must be made in the other. Verifier lays the stage
 * out in a scratch asset folder and runs the solution there, putting the game's asset root back
 * afterwards. Open joins Decode and Verify.
 */
#include "src/stagekit/ShareCode.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/AssetPaths.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/StagePackData.h"
#include "src/board/TileCatalogue.h"
#include "src/economy/SelectSkinData.h"
#include "src/stagekit/ScratchAssets.h"
#include "src/stagekit/StageGenerator.h"
#include "src/stagekit/StageSolution.h"
#include "src/stagekit/StageSolver.h"
#include "src/stagekit/StageValidator.h"

namespace fs = std::filesystem;

namespace {

// A character's place here is its 6-bit value, so reordering the string would change the meaning
// of codes already handed out. The last two characters need no escaping in a web address.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kChecksumBytes = 4;
// Item positions are kept to a ten-thousandth of a unit, which every layout's numbers fit.
constexpr double kPositionScale = 10000.0;
// Encode and Decode both hold to this limit and to kMaxItems, so a stage over them is refused when
// the code is made and not first when somebody opens it.
constexpr size_t kMaxText = 32;
constexpr size_t kMaxItems = 64;
constexpr size_t kMaxLinesPerArea = 8;
constexpr long long kMaxPosition = 100000;  // units, far off any board
constexpr long long kMaxCellValue = 1 << 16;
// Candidate drawings tried for an idle-line clear; the shipped stages have at most a few
// thousand.
constexpr long long kMaxSurveyed = 200'000;
// A side's index is the low two bits of an anchor's code, so this order is part of the format.
constexpr char kSides[] = {'L', 'R', 'T', 'B'};

// 32-bit FNV-1a over the first `count` bytes. Frame sums all it has written so far, while Decode
// stops short of the four stored checksum bytes.
uint32_t Checksum(const std::vector<uint8_t>& bytes, size_t count) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// Appends values to a growing byte list. Nothing marks a value's type or name, so the reader must
// ask for the same kinds in the same order.
class Writer {
public:
    std::vector<uint8_t> bytes;
    // Seven bits go in each byte, lowest first, and the top bit says that more follow. 300 is
    // written as 0xAC 0x02: the low seven bits 0x2C with the top bit set, then 300 >> 7 = 2.
    // Values under 128 take one byte.
    void Unsigned(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. Adding 1 before negating keeps the lowest long long from overflowing.
    void Signed(long long v) {
        Unsigned(v < 0 ? (static_cast<uint64_t>(-(v + 1)) << 1) | 1u : static_cast<uint64_t>(v) << 1);
    }
    void Text(const std::string& s) {
        Unsigned(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The bit count goes first, because the last byte may be only partly used. Bits fill each byte
    // from the lowest up: true, false, true is written as the count 3 and the byte 5.
    void Bits(const std::vector<bool>& bits) {
        Unsigned(bits.size());
        for (size_t i = 0; i < bits.size(); i += 8) {
            uint8_t b = 0;
            for (size_t k = 0; k < 8 && i + k < bits.size(); ++k) b |= static_cast<uint8_t>(bits[i + k]) << k;
            bytes.push_back(b);
        }
    }
};

// Reads the payload; the first fault sticks and every later read gives 0.
class Reader {
public:
    // Keeps a reference to the bytes, which must outlive the reader, and reads from `begin` up to
    // but not including `end`.
    Reader(const std::vector<uint8_t>& bytes, size_t begin, size_t end) : b_(bytes), at_(begin), end_(end) {}
    std::string error;
    bool Ok() const { return error.empty(); }
    bool AtEnd() const { return at_ == end_; }
    size_t Position() const { return at_; }

    // Reads back what Writer::Unsigned wrote and refuses a value above `highest`, so callers can
    // use the result as a size or an index bound without checking again. After a fault the loop is
    // not entered and the result is 0.
    uint64_t Unsigned(uint64_t highest, const char* what) {
        uint64_t v = 0;
        for (int shift = 0; Ok(); shift += 7) {
            if (at_ >= end_) return Fail(std::string("it ends inside ") + what);
            // Shifts 0 to 35 allow six bytes, or 42 bits, which is more than the largest bound
            // asked for here. A seventh byte is refused, so the shift stays well below the width
            // of `v`.
            if (shift > 35) return Fail(std::string(what) + " is not a number");
            const uint8_t byte = b_[at_++];
            v |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        if (Ok() && v > highest)
            return Fail(std::string(what) + " is " + std::to_string(v) + ", more than " +
                        std::to_string(highest));
        return Ok() ? v : 0;
    }
    // Undoes the sign folding: an odd number is negative, so 3 gives -(3 >> 1) - 1 = -2, and 4
    // gives 2. The range let through is -bound - 1 to bound.
    long long Signed(long long bound, const char* what) {
        const uint64_t z = Unsigned(static_cast<uint64_t>(bound) * 2 + 1, what);
        return (z & 1u) ? -static_cast<long long>(z >> 1) - 1 : static_cast<long long>(z >> 1);
    }
    std::string Text(const char* what) {
        const size_t n = Unsigned(kMaxText, what);
        if (!Ok()) return {};
        // Compares with the bytes left instead of adding to at_, which never passes end_, so the
        // subtraction cannot wrap.
        if (end_ - at_ < n) return Fail(std::string("it ends inside ") + what), std::string();
        std::string s(b_.begin() + static_cast<long>(at_), b_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return s;
    }
    // Takes one byte for each eight bits or part of them and keeps just the first `n` bits, so a
    // count of 3 uses one byte and ignores its upper five bits. A count of 0 reads no further
    // byte.
    std::vector<bool> Bits(size_t highest, const char* what) {
        const size_t n = Unsigned(highest, what);
        std::vector<bool> bits;
        for (size_t i = 0; i < n && Ok(); i += 8) {
            if (at_ >= end_) return Fail(std::string("it ends inside ") + what), std::vector<bool>();
            const uint8_t byte = b_[at_++];
            for (size_t k = 0; k < 8 && i + k < n; ++k) bits.push_back((byte >> k) & 1u);
        }
        return bits;
    }

private:
    // Keeps the first reason only, as later faults merely follow from it. The 0 it returns lets
    // number readers fail in one statement; Text and Bits use a comma expression to return their
    // own empty value.
    uint64_t Fail(std::string why) {
        if (Ok()) error = std::move(why);
        return 0;
    }
    const std::vector<uint8_t>& b_;
    size_t at_;
    size_t end_;
};

// Three bytes give four characters, and a shorter last group of n bytes gives n + 1 with no
// padding. The single byte 0xFF becomes 0xFF0000, whose top two groups of six bits are 63 and 48,
// written "_w".
std::string ToBase64(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? bytes[i + k] : 0u);
        for (size_t k = 0; k <= n; ++k) out.push_back(kAlphabet[(v >> (18 - 6 * k)) & 63u]);
    }
    return out;
}

// Collects six bits a character and hands out a byte once eight are there. Only the bits not yet
// handed out stay in `acc`, so it does not overflow on long text. Bits at the end that do not fill
// a byte are dropped, which matches the missing padding.
std::optional<std::vector<uint8_t>> FromBase64(std::string_view text, std::string& error) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The search ends at 64 so that the string's closing zero is not taken for a character of
        // the alphabet.
        const char* at = std::find(kAlphabet, kAlphabet + 64, text[i]);
        if (at == kAlphabet + 64 || text[i] == '\0') {
            error = "the code has a character no code uses at position " + std::to_string(i + 1);
            return std::nullopt;
        }
        acc = (acc << 6) | static_cast<uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1u;
        }
    }
    return out;
}

// Packs an anchor name into index * 4 + side: "Anchor_R3" gives 3 * 4 + 1 = 13. It returns false,
// leaving `code` alone, for a name that AnchorName would not give back letter for letter, such as
// "Anchor_R03", and for an index beyond the side's limit. At most three digits reach std::stoi, so
// it cannot overflow.
bool AnchorCode(const std::string& name, uint64_t& code) {
    const std::string prefix = "Anchor_";
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0) return false;
    const char* side = std::find(std::begin(kSides), std::end(kSides), name[prefix.size()]);
    const std::string digits = name.substr(prefix.size() + 1);
    if (side == std::end(kSides) || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int index = std::stoi(digits);
    if (index >= static_cast<int>(MapDataToJson::MaxAnchorsPerSide)) return false;
    code = static_cast<uint64_t>(index) * 4 + static_cast<uint64_t>(side - std::begin(kSides));
    return true;
}

// The reverse of AnchorCode: 13 % 4 = 1 picks 'R' and 13 / 4 = 3 is the index, giving "Anchor_R3".
std::string AnchorName(uint64_t code) {
    return std::string("Anchor_") + kSides[code % 4] + std::to_string(code / 4);
}

// One list serves writing, reading and TableRow, so its order is part of the code format and must
// match the keys in TableRow. The pointers lead into `row` and are good only while it lives.
// StageName is left out, since a code does not carry a name.
std::vector<std::string*> RowWords(StageDataConfig::Param& row) {
    return {&row.Stage_Color,      &row.TrainColor_01,    &row.StartTrainDir_01,
            &row.TrainColor_02,    &row.StartTrainDir_02, &row.TrainColor_03,
            &row.StartTrainDir_03, &row.TrainColor_04,    &row.StartTrainDir_04};
}

// Positions travel as whole numbers, not as float bytes: -0.5 becomes -5000, which the sign
// folding writes as 9999.
void WriteItems(Writer& w, const std::vector<FieldItemLayoutBuilder::Item>& items) {
    w.Unsigned(items.size());
    for (const auto& item : items) {
        for (int k = 0; k < 3; ++k)
            w.Signed(std::llround(static_cast<double>(item.position[k]) * kPositionScale));
        w.Unsigned(item.active ? 1 : 0);
    }
}

// The count is checked against kMaxItems before the vector is made, so a false count cannot ask
// for a huge block of memory. After a fault the remaining items fill with zeros, and Decode then
// throws the whole stage away.
std::vector<FieldItemLayoutBuilder::Item> ReadItems(Reader& r, const char* what) {
    std::vector<FieldItemLayoutBuilder::Item> items(r.Unsigned(kMaxItems, what));
    for (auto& item : items) {
        for (int k = 0; k < 3; ++k)
            item.position[k] = static_cast<float>(
                static_cast<double>(r.Signed(kMaxPosition * static_cast<long long>(kPositionScale), what)) /
                kPositionScale);
        item.active = r.Unsigned(1, what) == 1;
    }
    return items;
}

// Rounds again in double because a float such as 0.1 would otherwise be printed with its stray
// digits, 0.10000000149. With `sayActive` false the "active" key is written just for items that
// are off.
nlohmann::ordered_json ItemList(const std::vector<FieldItemLayoutBuilder::Item>& items, bool sayActive) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& item : items) {
        nlohmann::ordered_json entry;
        entry["position"] = nlohmann::ordered_json::array();
        for (int k = 0; k < 3; ++k)
            entry["position"].push_back(std::round(static_cast<double>(item.position[k]) * kPositionScale) /
                                        kPositionScale);
        if (sayActive || !item.active) entry["active"] = item.active;
        list.push_back(std::move(entry));
    }
    return list;
}

std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string& error) {
    std::string problem;
    const std::optional<std::string> text = StageValidator::ReadFile(file, problem);
    if (!text) {
        error = file.string() + ": " + problem;
        return std::nullopt;
    }
    // With exceptions turned off, a text that does not parse comes back as a discarded value,
    // which is tested next.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not JSON";
        return std::nullopt;
    }
    return json;
}

// Puts the asset root back, and the tables read from it, once a check in a scratch folder
// is over.
class AssetRootGuard {
public:
    AssetRootGuard() : previous_(eng::AssetPaths::AssetRoot()) {}
    ~AssetRootGuard() {
        // The root goes back before the tables are dropped, so that whatever reads them next finds
        // the game's own folder. As this is a destructor, it also runs when a check throws.
        eng::AssetPaths::SetAssetRoot(previous_);
        StageDataConfig::ResetForTests();
        TileCatalogue::ResetShared();
        SelectSkinData::ResetForTests();
    }
    AssetRootGuard(const AssetRootGuard&) = delete;
    AssetRootGuard& operator=(const AssetRootGuard&) = delete;

private:
    fs::path previous_;
};

// The checks of Verify on a stage laid out as Stage01 under `root`.
std::string Check(const fs::path& root, const ShareCode::Stage& stage,
                  const ShareCode::VerifyOptions& options) {
    const std::string name = StageManager::StageName(1);
    const StageValidator validator(root);
    // The shared files are looked at first, so that a fault in the game's own assets is not blamed
    // on the code. The checks then go from reading the text to playing the stage, and the first
    // problem found is the answer; an empty string means none was found.
    for (const auto& shared : validator.SharedProblems()) return "the game's own files: " + shared.text;
    const std::vector<std::string> problems =
        validator.CheckStageText(StageGenerator::MapText(stage.map), name);
    if (!problems.empty()) return "the stage does not hold: " + problems.front();
    {
        StageSimulator sim(root, 1);
        if (!sim.Ready()) return "the stage cannot be built: " + sim.Error();
        if (const std::string problem = sim.Draw(stage.solution); !problem.empty())
            return "the code's solution does not fit the board: " + problem;
        // A solution must have as many traced lines as the areas have slots. With three slots and
        // two traced lines it is refused here, before the run is tried, even if the trains would
        // still reach their goals.
        size_t slots = 0;
        for (const auto& area : sim.Areas()) slots += static_cast<size_t>(area.slots);
        if (sim.TraceRoutes().lines.size() != slots)
            return "the code's solution draws a line no train runs on";
        const StageSimulator::Outcome outcome = sim.RunToResult({});
        if (outcome.result != StageSimulator::Result::Clear)
            return outcome.result == StageSimulator::Result::Lost
                       ? "the code's solution does not clear the stage: the run is lost"
                       : "the code's solution does not clear the stage: the trains never finish";
    }
    if (!options.surveyIdleClears) return "";
    std::string error;
    const std::optional<long long> idle = StageSolver::IdleClears(root, 1, &error, kMaxSurveyed);
    // A survey that gives no answer counts as a failure, not as zero idle clears.
    if (!idle) return "the stage cannot be checked: " + error;
    if (*idle > 0) return "a drawing clears the stage with a line no train runs on, so it cannot be shared";
    return "";
}

}  // namespace

// Writes width, height, tiles, attributes, anchors, table words, coins, tickets and solution, in
// that order. Decode reads the same order, so a field added or moved here changes the format and
// calls for a new Version.
std::optional<std::string> ShareCode::Encode(const Stage& stage, std::string& error) {
    Writer w;
    const MapDataJson& map = stage.map;
    const size_t cells = static_cast<size_t>(map.MapWidth) * static_cast<size_t>(map.MapHeight);
    // Both lists may be longer than the board but not shorter, because the loops below index them
    // up to `cells`. The size tests also keep a negative width or height from being used after its
    // cast to an unsigned type.
    if (map.MapWidth < 1 || map.MapHeight < 1 || map.MapWidth > MapDataToJson::MaxMapSize ||
        map.MapHeight > MapDataToJson::MaxMapSize ||
        cells > static_cast<size_t>(MapDataToJson::MaxMapTiles) || map.MapData.size() < cells ||
        map.AttributeData.size() < cells) {
        error = "the map's size does not fit a board";
        return std::nullopt;
    }
    w.Unsigned(static_cast<uint64_t>(map.MapWidth));
    w.Unsigned(static_cast<uint64_t>(map.MapHeight));
    for (size_t i = 0; i < cells; ++i) w.Signed(map.MapData[i]);
    for (size_t i = 0; i < cells; ++i) w.Signed(map.AttributeData[i]);
    w.Unsigned(map.DrawAreaAnchor.size());
    for (const DrawAreaAnchor& a : map.DrawAreaAnchor) {
        for (const auto* side : {&a.m_cAnchorL, &a.m_cAnchorR, &a.m_cAnchorT, &a.m_cAnchorB}) w.Bits(*side);
    }
    // A copy, because RowWords hands out pointers that can be written through and `stage` is
    // const.
    StageDataConfig::Param row = stage.row;
    for (const std::string* word : RowWords(row)) {
        if (word->size() > kMaxText) {
            error = "the table word \"" + *word + "\" is too long for a code";
            return std::nullopt;
        }
        w.Text(*word);
    }
    if (stage.items.coins.size() > kMaxItems || stage.items.scratch.size() > kMaxItems) {
        error = "more than " + std::to_string(kMaxItems) + " coins or tickets";
        return std::nullopt;
    }
    WriteItems(w, stage.items.coins);
    WriteItems(w, stage.items.scratch);
    w.Unsigned(stage.solution.size());
    for (const auto& area : stage.solution) {
        w.Unsigned(area.size());
        for (const auto& line : area) {
            for (const std::string* name : {&line.from, &line.to}) {
                uint64_t code = 0;
                if (!AnchorCode(*name, code)) {
                    error = "the solution names \"" + *name + "\", which is no anchor the game gives";
                    return std::nullopt;
                }
                w.Unsigned(code);
            }
        }
    }
    return Frame(Version, w.bytes);
}

// Puts version and length before the payload and the checksum of all three after it, lowest byte
// first. A 200-byte payload with version 1 takes 1 + 2 + 200 + 4 = 207 bytes, which is 276
// characters.
std::string ShareCode::Frame(int version, const std::vector<uint8_t>& payload) {
    Writer whole;
    whole.Unsigned(static_cast<uint64_t>(version));
    whole.Unsigned(payload.size());
    whole.bytes.insert(whole.bytes.end(), payload.begin(), payload.end());
    const uint32_t sum = Checksum(whole.bytes, whole.bytes.size());
    for (size_t k = 0; k < kChecksumBytes; ++k) whole.bytes.push_back(static_cast<uint8_t>(sum >> (8 * k)));
    return ToBase64(whole.bytes);
}

// Peels off the frame first and reads the payload only once length and checksum agree, so a cut or
// mistyped code gets a message of its own and not one about a malformed stage. The result is well
// formed, but whether it can be played is left to Verify.
std::optional<ShareCode::Stage> ShareCode::Decode(std::string_view code, std::string& error) {
    if (code.empty()) {
        error = "the code is empty";
        return std::nullopt;
    }
    if (code.size() > MaxCodeChars) {
        error = "the code is longer than any stage's (" + std::to_string(code.size()) + " characters)";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = FromBase64(code, error);
    if (!bytes) return std::nullopt;
    const std::string cut = "the code is cut short: part of it is missing";
    Reader head(*bytes, 0, bytes->size());
    const uint64_t version = head.Unsigned(1u << 20, "the version");
    if (!head.Ok()) {
        error = cut;
        return std::nullopt;
    }
    // Tested before length and checksum, so a code from a newer game asks for an update even if
    // the rest of its layout has changed. The version must therefore stay the first number in a
    // code.
    if (version > static_cast<uint64_t>(Version)) {
        error = "the code was made by a newer version of the game (code version " + std::to_string(version) +
                "; this game reads version " + std::to_string(Version) + "): update the game to open it";
        return std::nullopt;
    }
    if (version == 0) {
        error = "this is not a stage code";
        return std::nullopt;
    }
    // The bound also keeps the sum for `whole` below from wrapping around.
    const uint64_t length = head.Unsigned(1u << 20, "the length");
    if (!head.Ok()) {
        error = cut;
        return std::nullopt;
    }
    const size_t start = head.Position();
    const size_t whole = start + length + kChecksumBytes;
    if (bytes->size() < whole) {
        error = cut;
        return std::nullopt;
    }
    if (bytes->size() > whole) {
        error = "the code has " + std::to_string(bytes->size() - whole) + " bytes more than its stage";
        return std::nullopt;
    }
    uint32_t stored = 0;
    for (size_t k = 0; k < kChecksumBytes; ++k)
        stored |= static_cast<uint32_t>((*bytes)[start + length + k]) << (8 * k);
    if (stored != Checksum(*bytes, start + length)) {
        error = "the code has been changed or mistyped: its checksum does not match";
        return std::nullopt;
    }

    // This reader ends where the payload does, so a wrong count inside it cannot run on into the
    // checksum bytes.
    Reader r(*bytes, start, start + length);
    Stage stage;
    MapDataJson& map = stage.map;
    map.MapWidth = static_cast<int>(r.Unsigned(MapDataToJson::MaxMapSize, "the board's width"));
    map.MapHeight = static_cast<int>(r.Unsigned(MapDataToJson::MaxMapSize, "the board's height"));
    const size_t cells = static_cast<size_t>(map.MapWidth) * static_cast<size_t>(map.MapHeight);
    // After a failed read the sizes are 0, so r.Ok() is asked first; the reader's own message is
    // then given at the end. The loops below stop at the first fault for the same reason.
    if (r.Ok() && (cells == 0 || cells > static_cast<size_t>(MapDataToJson::MaxMapTiles))) {
        error = "the code's board is " + std::to_string(map.MapWidth) + " x " +
                std::to_string(map.MapHeight) + ": boards have 1 to " +
                std::to_string(MapDataToJson::MaxMapTiles) + " tiles";
        return std::nullopt;
    }
    for (size_t i = 0; i < cells && r.Ok(); ++i)
        map.MapData.push_back(static_cast<int>(r.Signed(kMaxCellValue, "a tile")));
    for (size_t i = 0; i < cells && r.Ok(); ++i)
        map.AttributeData.push_back(static_cast<int>(r.Signed(kMaxCellValue, "a cell's attribute")));
    const size_t areas = r.Unsigned(MapDataToJson::MaxDrawAreaAnchors, "the draw area count");
    for (size_t i = 0; i < areas && r.Ok(); ++i) {
        DrawAreaAnchor a;
        for (auto* side : {&a.m_cAnchorL, &a.m_cAnchorR, &a.m_cAnchorT, &a.m_cAnchorB})
            *side = r.Bits(MapDataToJson::MaxAnchorsPerSide, "a draw area's anchors");
        map.DrawAreaAnchor.push_back(std::move(a));
    }
    for (std::string* word : RowWords(stage.row)) *word = r.Text("a table word");
    stage.items.coins = ReadItems(r, "the coins");
    stage.items.scratch = ReadItems(r, "the tickets");
    const size_t solutionAreas = r.Unsigned(MapDataToJson::MaxDrawAreaAnchors, "the solution's area count");
    for (size_t a = 0; a < solutionAreas && r.Ok(); ++a) {
        StageSimulator::AreaLines lines(r.Unsigned(kMaxLinesPerArea, "an area's line count"));
        for (auto& line : lines) {
            // The highest code is the last index on side B, so the name built from it stays within
            // the anchors a side can have.
            line.from = AnchorName(r.Unsigned(MapDataToJson::MaxAnchorsPerSide * 4 - 1, "an anchor"));
            line.to = AnchorName(r.Unsigned(MapDataToJson::MaxAnchorsPerSide * 4 - 1, "an anchor"));
        }
        stage.solution.push_back(std::move(lines));
    }
    // A payload must be used up exactly. Bytes left over mean that its counts do not describe what
    // was written, even though the checksum matched.
    if (r.Ok() && !r.AtEnd()) r.error = "bytes are left over after the solution";
    if (!r.Ok()) {
        error = "the code's stage is malformed: " + r.error;
        return std::nullopt;
    }
    // A decoded stage has no name of its own; TableRow gives it the one it is asked for.
    stage.row.StageName.clear();
    return stage;
}

// Gathers a shipped stage from its map, table row, item layout and solution, giving the same kind
// of Stage that Decode returns. All four must be readable, and the first that is not ends the call
// with its reason in `error`.
std::optional<ShareCode::Stage> ShareCode::FromAssets(const fs::path& assets, int stageNumber,
                                                      std::string& error) {
    const std::string name = StageManager::StageName(stageNumber);
    Stage stage;
    std::string problem;
    const std::optional<std::string> mapText =
        StageValidator::ReadFile(assets / StageManager::StageJsonFolder / (name + ".json"), problem);
    if (!mapText || !MapDataToJson::ParseRecord(*mapText, stage.map, problem)) {
        error = name + " map: " + problem;
        return std::nullopt;
    }
    const std::optional<nlohmann::json> table = ReadJson(assets / "Tables/StageDataConfig.json", error);
    if (!table) return std::nullopt;
    const std::optional<StageDataConfig> config = StageDataConfig::FromJson(*table, problem);
    // Stage numbers start at 1 and rows at 0, so stage 3 is row 2. `problem` stays empty when the
    // table was read but is too short, hence the optional bracket in the message.
    if (!config || stageNumber < 1 || static_cast<size_t>(stageNumber) > config->Rows().size()) {
        error = name + ": the stage table has no row for it" + (problem.empty() ? "" : " (" + problem + ")");
        return std::nullopt;
    }
    stage.row = config->Rows()[static_cast<size_t>(stageNumber - 1)];
    stage.row.StageName.clear();
    const std::optional<nlohmann::json> items =
        ReadJson(assets / (std::string(FieldItemLayoutBuilder::Folder) + name + ".json"), error);
    if (!items) return std::nullopt;
    std::optional<FieldItemLayoutBuilder::Layout> layout = FieldItemLayoutBuilder::FromJson(*items, problem);
    if (!layout) {
        error = name + " items: " + problem;
        return std::nullopt;
    }
    stage.items = std::move(*layout);
    const std::optional<nlohmann::json> lines =
        ReadJson(assets / (StageSolution::ResourcePath(stageNumber) + ".json"), error);
    if (!lines) return std::nullopt;
    std::optional<StageSimulator::Drawing> drawing = StageSolution::Parse(*lines, name, name, error);
    if (!drawing) return std::nullopt;
    stage.solution = std::move(*drawing);
    return stage;
}

nlohmann::ordered_json ShareCode::TableRow(const Stage& stage, const std::string& name) {
    StageDataConfig::Param row = stage.row;
    // These keys pair by position with RowWords; changing one list alone would store words under
    // the wrong key.
    const char* keys[] = {"Stage_Color",      "TrainColor_01",    "StartTrainDir_01",
                          "TrainColor_02",    "StartTrainDir_02", "TrainColor_03",
                          "StartTrainDir_03", "TrainColor_04",    "StartTrainDir_04"};
    nlohmann::ordered_json json;
    json["StageName"] = name;
    const std::vector<std::string*> words = RowWords(row);
    for (size_t i = 0; i < words.size(); ++i) json[keys[i]] = *words[i];
    return json;
}

nlohmann::ordered_json ShareCode::ItemsJson(const Stage& stage) {
    return {{"scratch", ItemList(stage.items.scratch, true)}, {"coins", ItemList(stage.items.coins, false)}};
}

// Builds the background from the map and then keeps only the scenery whose kind is named in
// `props`. An empty `props` leaves no scenery at all, while the rest of the background stays as
// built.
nlohmann::ordered_json ShareCode::Background(const Stage& stage, const std::vector<std::string>& props) {
    nlohmann::ordered_json background = StageGenerator::BackgroundFor(stage.map);
    nlohmann::ordered_json scenery = nlohmann::ordered_json::array();
    for (const auto& item : background["scenery"]) {
        if (std::find(props.begin(), props.end(), item["kind"].get<std::string>()) != props.end())
            scenery.push_back(item);
    }
    background["scenery"] = std::move(scenery);
    return background;
}

// Returns an empty list when the pack table cannot be read or has no pack 1. The reason is
// dropped, and Background then simply leaves the scenery out.
std::vector<std::string> ShareCode::FirstPackProps(const fs::path& assets) {
    std::string error;
    const std::optional<nlohmann::json> json = ReadJson(assets / "Tables/StagePackData.json", error);
    if (!json) return {};
    const std::optional<StagePackData> packs = StagePackData::FromJson(*json, error);
    const StagePackData::Param* first = packs ? packs->Find(1) : nullptr;
    return first ? first->Props : std::vector<std::string>{};
}

// Writes the stage as stage 1 into `root`. Unlike ScratchAssets::Write it stores the solution too,
// and it does not drop tables already held in memory, so a caller that goes on to load from this
// folder has to see to that.
void ShareCode::WriteFolder(const fs::path& root, const Stage& stage, const std::vector<std::string>& props) {
    const std::string name = StageManager::StageName(1);
    ScratchAssets::WriteText(root / "StageJson" / (name + ".json"), StageGenerator::MapText(stage.map));
    ScratchAssets::WriteText(root / "Prefabs/MainGame/BackGround" / (name + ".json"),
                             Background(stage, props).dump(2) + "\n");
    ScratchAssets::WriteText(root / "Prefabs/MainGame/FieldItemData" / (name + ".json"),
                             ItemsJson(stage).dump(2) + "\n");
    ScratchAssets::WriteText(root / "Solutions" / (name + ".json"),
                             StageSolution::ToJson(name, stage.solution).dump() + "\n");
    nlohmann::ordered_json table;
    table["sheets"] = nlohmann::ordered_json::array(
        {{{"name", "StageDataConfig"}, {"list", nlohmann::ordered_json::array({TableRow(stage, name)})}}});
    ScratchAssets::WriteText(root / "Tables/StageDataConfig.json", table.dump(2) + "\n");
}

// Makes a Verifier for this one call, so the assets are copied and deleted again each time. To
// check several stages, keep one Verifier, which uses its folder again.
std::string ShareCode::Verify(const fs::path& assets, const Stage& stage, const VerifyOptions& options) {
    return Verifier(assets).Verify(stage, options);
}

ShareCode::Verifier::Verifier(fs::path assets) : assets_(std::move(assets)) {}
// Defaulted here, where ScratchAssets is a complete type, as deleting the scratch folder's object
// requires.
ShareCode::Verifier::~Verifier() = default;

// The guard is made first and so goes last, after `use` has returned or thrown. The folder is
// copied on the first call only; later calls write the new stage over the one before, so what
// `use` learns from the files must not be kept for later.
void ShareCode::Verifier::InScratch(const Stage& stage, const std::function<void(const fs::path&)>& use) {
    AssetRootGuard guard;
    if (!scratch_) scratch_ = std::make_unique<ScratchAssets>(assets_, "share");
    scratch_->Write(stage.map, TableRow(stage, StageManager::StageName(1)),
                    Background(stage, FirstPackProps(assets_)), ItemsJson(stage));
    use(scratch_->Root());
}

std::string ShareCode::Verifier::Verify(const Stage& stage, const VerifyOptions& options) {
    std::string verdict;
    try {
        InScratch(stage, [&](const fs::path& root) { verdict = Check(root, stage, options); });
    } catch (const std::exception& e) {
        // Copying assets, writing files or building JSON may throw. Turning that into a verdict
        // keeps a stage that could not be checked from passing as a good one.
        verdict = std::string("the stage cannot be checked: ") + e.what();
    }
    return verdict;
}

std::optional<ShareCode::Stage> ShareCode::Open(const fs::path& assets, std::string_view code,
                                                std::string& error) {
    std::optional<Stage> stage = Decode(code, error);
    if (!stage) return std::nullopt;
    // The verdict goes straight into `error`, so it is empty after success and whatever the caller
    // had in it is gone. A stage that decodes but fails its checks is not returned.
    error = Verify(assets, *stage);
    if (!error.empty()) return std::nullopt;
    return stage;
}
