/*
 * Converts a stage map between JSON text, a flat record and two grids indexed by row and column.
 * On loading, ParseRecord feeds the parser's events to MapRecordReader, which fills a scratch
 * record and checks it as a whole in Finish; the record then replaces the current one, empty
 * anchor sides are filled, and the grids are sized and decoded. Saving goes the other way:
 * EncodeData flattens the grids into the record and ToJson writes it out. Between loading and
 * saving the grids are the working copy, and the record supplies width, height and anchors.
 */
#include "src/board/MapDataToJson.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonRead.h"

namespace {

using json = nlohmann::json;

// Reads a map record straight from the parser's events: no document tree is built, every
// value is checked for its type as it arrives, and nesting is refused past a fixed depth.
class MapRecordReader : public nlohmann::json_sax<json> {
public:
    // Values go into `out` as they arrive, so after a refusal it is half filled; ParseRecord
    // therefore passes a local record and moves it on only after Finish succeeds.
    explicit MapRecordReader(MapDataJson& out) : out_(out) {}

    bool null() override {
        return Scalar("null", [](Target) { return false; });
    }
    bool boolean(bool value) override {
        return Scalar("boolean", [&](Target t) {
            if (t.kind != Target::SideElement) return false;
            // Flags past the limit are dropped but still counted by Scalar, so that Pop can report
            // how many the array really held.
            if (side_->count < MapDataToJson::MaxAnchorsPerSide) Side(t.side).push_back(value);
            return true;
        });
    }
    bool number_integer(number_integer_t value) override { return Integer(value, false); }
    bool number_unsigned(number_unsigned_t value) override {
        // The parser sends non-negative integers here. A plain cast would wrap the largest ones,
        // turning 2^64 - 1 into -1, so the value is capped at 2^62 and the excess is passed on as
        // a flag.
        return Integer(static_cast<int64_t>(std::min<uint64_t>(value, uint64_t{1} << 62)),
                       value > (uint64_t{1} << 62));
    }
    bool number_float(number_float_t, const string_t&) override {
        // A number written as 8.0 is refused even for an integer field; under an unknown key
        // Scalar lets it through before asking this function.
        return Scalar("number", [](Target) { return false; });
    }
    bool string(string_t&) override {
        return Scalar("string", [](Target) { return false; });
    }
    bool binary(binary_t&) override {
        return Scalar("binary", [](Target) { return false; });
    }

    bool start_object(std::size_t) override {
        if (!Deeper()) return false;
        // Next must be asked before Push, because it decides from the frame that encloses the new
        // object.
        const Target t = Next();
        switch (t.kind) {
            case Target::Root:
                Push(Frame::RootObject);
                return true;
            case Target::Record:
                Push(Frame::RecordObject);
                // The count is the index of this record, as it rises only when the record closes.
                // Records from index 255 on get no entry, and Next then skips their sides, so
                // nothing is written into the last kept record by mistake.
                if (anchors_->count < MapDataToJson::MaxDrawAreaAnchors) out_.DrawAreaAnchor.emplace_back();
                return true;
            case Target::Skip:
                Push(Frame::Skip);
                return true;
            default:
                return Wrong(t, "object");
        }
    }
    bool start_array(std::size_t) override {
        if (!Deeper()) return false;
        const Target t = Next();
        switch (t.kind) {
            case Target::Cells:
                Push(Frame::CellArray, t.cells);
                (t.cells == 0 ? mapData_ : attributeData_) = true;
                // A repeated key starts its array afresh: the last one wins and its cells are not
                // appended to the earlier ones.
                CellsOf(t.cells).clear();
                return true;
            case Target::Anchors:
                Push(Frame::AnchorArray);
                out_.DrawAreaAnchor.clear();
                return true;
            case Target::Side:
                Push(Frame::SideArray, t.side);
                Side(t.side).clear();
                return true;
            case Target::Skip:
                Push(Frame::Skip);
                return true;
            default:
                return Wrong(t, "array");
        }
    }
    bool key(string_t& text) override {
        // The key stays in the object's frame until the next one replaces it, so it is still there
        // for Next when the value arrives.
        stack_.back().key = text;
        return true;
    }
    bool end_object() override { return Pop(); }
    bool end_array() override { return Pop(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // The first reason is kept.
        if (error_.empty()) error_ = std::string("the text is not valid JSON: ") + e.what();
        return false;
    }

    // Checks what only the whole record can tell.
    bool Finish() {
        // Each handler that stops the parser has set error_ first, so a refused parse ends here
        // with its own message and not with one about missing fields.
        if (!error_.empty()) return false;
        // The flags tell an absent grid from an empty one, which fails the length test further
        // down. Absent width and height keep the record's defaults of 8 and 12, and an absent
        // anchor list stays empty.
        if (!mapData_ || !attributeData_) {
            error_ = std::string("field \"") + (mapData_ ? "AttributeData" : "MapData") + "\" is missing";
            return false;
        }
        const int max = MapDataToJson::MaxMapSize;
        for (const auto& [name, value] : {std::pair<const char*, int>{"MapWidth", out_.MapWidth},
                                          std::pair<const char*, int>{"MapHeight", out_.MapHeight}}) {
            if (value < 1 || value > max) {
                error_ = std::string("field \"") + name + "\": " + std::to_string(value) + " is outside 1.." +
                         std::to_string(max);
                return false;
            }
        }
        // Both sides are within 1..32 here, so the product is at most 1024. 16 x 16 gives 256
        // tiles and passes; 32 x 32 passes the side limit but is refused by the tile limit.
        const size_t count = static_cast<size_t>(out_.MapWidth) * static_cast<size_t>(out_.MapHeight);
        if (count > static_cast<size_t>(MapDataToJson::MaxMapTiles)) {
            error_ = "a " + std::to_string(out_.MapWidth) + " x " + std::to_string(out_.MapHeight) +
                     " map has " + std::to_string(count) + " tiles; the game runs boards of at most " +
                     std::to_string(MapDataToJson::MaxMapTiles) + " tiles (" + std::to_string(max) +
                     " a side) at 60 frames a second";
            return false;
        }
        for (int which = 0; which < 2; ++which) {
            std::vector<int>& cells = CellsOf(which);
            // This has to wait for the end of the text, as width and height may come after the
            // grids. Surplus entries are cut off: 100 entries for an 8 x 12 map leave 96, so later
            // code can rely on the exact length.
            if (cells.size() < count) {
                error_ = std::string("\"") + CellsName(which) + "\" holds " + std::to_string(cells.size()) +
                         " entries; a " + std::to_string(out_.MapWidth) + " x " +
                         std::to_string(out_.MapHeight) + " map needs " + std::to_string(count);
                return false;
            }
            cells.resize(count);
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    struct Frame {
        enum Kind { RootObject, CellArray, AnchorArray, RecordObject, SideArray, Skip } kind;
        int which = 0;     // cells: 0 MapData, 1 AttributeData; side: 0..3 = L, R, T, B
        size_t count = 0;  // elements so far
        std::string key;   // objects: the key of the value to come
    };
    struct Target {
        // The order matters: Wrong uses these values as indices into its table of expected types.
        enum Kind { Root, Width, Height, Cells, Anchors, CellElement, Record, Side, SideElement, Skip } kind;
        int cells = 0;
        int side = 0;
    };

    static const char* CellsName(int which) { return which == 0 ? "MapData" : "AttributeData"; }
    static const char* SideName(int side) {
        static const char* const names[] = {"m_cAnchorL", "m_cAnchorR", "m_cAnchorT", "m_cAnchorB"};
        return names[side];
    }
    std::vector<int>& CellsOf(int which) { return which == 0 ? out_.MapData : out_.AttributeData; }
    std::vector<bool>& Side(int side) {
        // Needs a kept record to exist. Next hands out Side targets only while Keeping is true,
        // when the last record in the list is the one being read.
        DrawAreaAnchor& record = out_.DrawAreaAnchor.back();
        std::vector<bool>* sides[] = {&record.m_cAnchorL, &record.m_cAnchorR, &record.m_cAnchorT,
                                      &record.m_cAnchorB};
        return *sides[side];
    }
    // Whether the current record is one that is kept (the first 255).
    bool Keeping() const { return anchors_ && anchors_->count < MapDataToJson::MaxDrawAreaAnchors; }

    // What the value about to arrive is for.
    Target Next() const {
        // An empty stack means that the outermost value is arriving; anything but an object is
        // then refused.
        if (stack_.empty()) return {Target::Root};
        const Frame& top = stack_.back();
        switch (top.kind) {
            case Frame::RootObject:
                if (top.key == "MapWidth") return {Target::Width};
                if (top.key == "MapHeight") return {Target::Height};
                if (top.key == "MapData") return {Target::Cells, 0};
                if (top.key == "AttributeData") return {Target::Cells, 1};
                if (top.key == "DrawAreaAnchor") return {Target::Anchors};
                // Unknown fields are accepted unread. A container under one pushes a Skip frame,
                // which makes everything inside it Skip too, though its depth still counts towards
                // MaxNesting.
                return {Target::Skip};
            case Frame::CellArray:
                return {Target::CellElement, top.which};
            case Frame::AnchorArray:
                return {Target::Record};
            case Frame::RecordObject:
                for (int side = 0; side < 4; ++side) {
                    if (top.key == SideName(side))
                        return Keeping() ? Target{Target::Side, 0, side} : Target{Target::Skip};
                }
                return {Target::Skip};
            case Frame::SideArray:
                return {Target::SideElement, 0, top.which};
            case Frame::Skip:
                return {Target::Skip};
        }
        return {Target::Skip};
    }

    std::string Where(const Target& t) const {
        switch (t.kind) {
            case Target::Width:
                return "field \"MapWidth\": ";
            case Target::Height:
                return "field \"MapHeight\": ";
            case Target::Cells:
                return std::string("field \"") + CellsName(t.cells) + "\": ";
            case Target::Anchors:
                return "field \"DrawAreaAnchor\": ";
            case Target::CellElement:
                // Counts cover the finished elements, so they are also the zero-based index of the
                // one being refused.
                return std::string("\"") + CellsName(t.cells) + "\"[" + std::to_string(stack_.back().count) +
                       "]: ";
            case Target::Record:
                return "\"DrawAreaAnchor\"[" + std::to_string(anchors_->count) + "]: ";
            case Target::Side:
                return "\"DrawAreaAnchor\"[" + std::to_string(anchors_->count) + "]: field \"" +
                       SideName(t.side) + "\": ";
            case Target::SideElement:
                return "\"DrawAreaAnchor\"[" + std::to_string(anchors_->count) + "]: \"" + SideName(t.side) +
                       "\"[" + std::to_string(side_->count) + "]: ";
            default:
                return "";
        }
    }

    bool Wrong(const Target& t, const char* got) {
        if (t.kind == Target::Root) {
            error_ = std::string("the text is not a map object (got ") + got + ")";
        } else {
            // Indexed by Target::Kind, so the entries must stay in the order of that enum. Root is
            // handled above and Skip accepts everything, hence their blanks.
            static const char* const wanted[] = {
                "",           "an integer", "an integer", "an array",      "an array",
                "an integer", "an object",  "an array",   "true or false", ""};
            error_ = Where(t) + "expected " + wanted[t.kind] + ", got " + got;
        }
        return false;
    }

    // A value that is no container: `accept` stores it or says it is of the wrong kind.
    template <typename Accept>
    bool Scalar(const char* type, Accept accept) {
        const Target t = Next();
        // Skipped values are passed before `accept` is asked, so the handlers need not deal with
        // them.
        bool ok = t.kind == Target::Skip;
        // For the optional fields null stores nothing: a null MapWidth leaves whatever width the
        // record has, 8 unless an earlier key set it. A null inside an array goes on to `accept`
        // and is refused.
        if (!ok && std::string_view(type) == "null") {
            // An absent optional field reads as left out; the grids are required.
            ok = t.kind == Target::Width || t.kind == Target::Height || t.kind == Target::Anchors ||
                 t.kind == Target::Side;
            if (t.kind == Target::Cells) {
                error_ = std::string("field \"") + CellsName(t.cells) + "\" is null";
                return false;
            }
        }
        if (!ok) ok = accept(t);
        if (!ok) return Wrong(t, type);
        Advance();
        return true;
    }

    bool Integer(int64_t value, bool huge) {
        // The grids are nearly all of a map: take their cells without the general dispatch.
        if (!huge && !stack_.empty() && stack_.back().kind == Frame::CellArray &&
            value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            CellsOf(stack_.back().which).push_back(static_cast<int>(value));
            // Keeps the index used in messages in step with the cells stored; this path does not
            // go through Advance.
            ++stack_.back().count;
            return true;
        }
        const Target t = Next();
        if (t.kind == Target::Skip) {
            Advance();
            return true;
        }
        // Integers do not stand in for flags: a 1 in a side array is refused with "expected true
        // or false, got number".
        if (t.kind != Target::Width && t.kind != Target::Height && t.kind != Target::CellElement) {
            return Wrong(t, "number");
        }
        // Cells that fail the range test of the short path above also end up here, for example
        // 2147483648, and get a message with their index.
        if (huge || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            error_ = Where(t) + (huge ? std::string("the number") : std::to_string(value)) +
                     " is outside the 32-bit integer range";
            return false;
        }
        const int v = static_cast<int>(value);
        if (t.kind == Target::Width) out_.MapWidth = v;
        if (t.kind == Target::Height) out_.MapHeight = v;
        if (t.kind == Target::CellElement) CellsOf(t.cells).push_back(v);
        Advance();
        return true;
    }

    bool Deeper() {
        // Asked before the new frame is pushed: with 31 levels open a 32nd is allowed, with 32
        // open the next is refused.
        if (static_cast<int>(stack_.size()) < MapDataToJson::MaxNesting) return true;
        error_ = "the text nests arrays or objects deeper than " + std::to_string(MapDataToJson::MaxNesting) +
                 " levels";
        return false;
    }

    void Push(Frame::Kind kind, int which = 0) {
        stack_.push_back(Frame{kind, which, 0, {}});
        // push_back may move the frames to new memory, which would leave anchors_ and side_
        // pointing at the old place.
        Relink();
    }

    bool Pop() {
        // A copy, because the checks below need the kind and count after the frame is gone.
        const Frame done = stack_.back();
        stack_.pop_back();
        Relink();
        // The limit is tested when the list closes, not when it is passed, so the message can give
        // the full number: 300 records are reported as 300.
        if (done.kind == Frame::AnchorArray && done.count > MapDataToJson::MaxDrawAreaAnchors) {
            error_ = "\"DrawAreaAnchor\" holds " + std::to_string(done.count) + " records; at most " +
                     std::to_string(MapDataToJson::MaxDrawAreaAnchors) + " are allowed";
            return false;
        }
        if (done.kind == Frame::SideArray && done.count > MapDataToJson::MaxAnchorsPerSide) {
            error_ = std::string("\"") + SideName(done.which) + "\" holds " + std::to_string(done.count) +
                     " entries; at most " + std::to_string(MapDataToJson::MaxAnchorsPerSide) + " are allowed";
            return false;
        }
        // The closed container is itself one element of its parent. This follows Relink and the
        // limit checks, so a refused array is not counted.
        Advance();
        return true;
    }

    // One more element in the enclosing array.
    void Advance() {
        // Closing the root object leaves no parent to count in. In object frames the count also
        // rises, but nothing reads it there.
        if (!stack_.empty()) ++stack_.back().count;
    }

    // The innermost anchor list and side array, for counting and messages.
    void Relink() {
        // Cleared first, so that leaving an array also drops the pointer to it.
        anchors_ = side_ = nullptr;
        for (Frame& frame : stack_) {
            if (frame.kind == Frame::AnchorArray) anchors_ = &frame;
            if (frame.kind == Frame::SideArray) side_ = &frame;
        }
    }

    MapDataJson& out_;
    std::vector<Frame> stack_;
    Frame* anchors_ = nullptr;
    Frame* side_ = nullptr;
    bool mapData_ = false;
    bool attributeData_ = false;
    std::string error_;
};

json SideToJson(const std::vector<bool>& side) {
    // An explicit array makes an empty side come out as [] and not as null.
    json array = json::array();
    for (const bool flag : side) array.push_back(flag);
    return array;
}

}  // namespace

// Starts with 12 rows of 8 zeros. The record's flat arrays stay empty, so DecodeData returns false
// until EncodeData or a load has filled them.
MapDataToJson::MapDataToJson() { ResizeMapData(m_cJsonData.MapWidth, m_cJsonData.MapHeight); }

bool MapDataToJson::ParseRecord(std::string_view text, MapDataJson& out, std::string& error) {
    // Tested before any scanning; exactly 8388608 bytes still pass.
    if (text.size() > MaxTextBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes long; a map may hold at most " +
                std::to_string(MaxTextBytes);
        return false;
    }
    // The JSON reader takes a NUL byte for the end of the text and would accept what
    // comes before it; a map file never holds one.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "the text holds a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    MapDataJson record;
    MapRecordReader reader(record);
    try {
        // The result is not needed: a stopped parse has left its reason in the reader, and Finish
        // looks there first. Text after the closing brace counts as a syntax error.
        json::sax_parse(text.data(), text.data() + text.size(), &reader);
    } catch (const std::exception& e) {
        // Syntax errors come through parse_error, so this catches what else may be thrown on the
        // way, such as a failed allocation.
        error = std::string("the text cannot be read: ") + e.what();
        return false;
    }
    if (!reader.Finish()) {
        error = reader.error();
        return false;
    }
    out = std::move(record);
    return true;
}

bool MapDataToJson::FromJson(std::string_view text, std::string& error) {
    MapDataJson record;
    if (!ParseRecord(text, record, error)) return false;
    // Nothing in this object changes before this point, so a refused text leaves the old map in
    // use. Finish has cut both arrays to width x height, which is the length DecodeData asks for.
    m_cJsonData = std::move(record);
    InitMapDataJson();
    ResizeMapData(m_cJsonData.MapWidth, m_cJsonData.MapHeight);
    return DecodeData();
}

bool MapDataToJson::FromJson(std::string_view text) {
    std::string error;
    if (FromJson(text, error)) return true;
    eng::Log::Error("MapDataToJson: " + error);
    return false;
}

std::string MapDataToJson::ToJson() {
    // Overwrites the record's flat arrays, so cell changes must be made in the grids; those made
    // directly in the record's MapData or AttributeData are lost here.
    EncodeData();
    nlohmann::ordered_json root;
    root["MapWidth"] = m_cJsonData.MapWidth;
    root["MapHeight"] = m_cJsonData.MapHeight;
    root["MapData"] = m_cJsonData.MapData;
    root["AttributeData"] = m_cJsonData.AttributeData;
    nlohmann::ordered_json anchors = nlohmann::ordered_json::array();
    for (const DrawAreaAnchor& record : m_cJsonData.DrawAreaAnchor) {
        nlohmann::ordered_json item;
        item["m_cAnchorL"] = SideToJson(record.m_cAnchorL);
        item["m_cAnchorR"] = SideToJson(record.m_cAnchorR);
        item["m_cAnchorT"] = SideToJson(record.m_cAnchorT);
        item["m_cAnchorB"] = SideToJson(record.m_cAnchorB);
        anchors.push_back(std::move(item));
    }
    root["DrawAreaAnchor"] = std::move(anchors);
    return root.dump();
}

void MapDataToJson::EncodeData() {
    // The setters take any number; a negative one would become a huge size_t below.
    const int width = std::max(0, MapWidth());
    const int height = std::max(0, MapHeight());
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_cJsonData.MapData.assign(count, 0);
    m_cJsonData.AttributeData.assign(count, 0);
    // The grids may have been sized differently from the record; missing cells stay 0.
    for (int r = 0; r < height && r < static_cast<int>(MapData.size()); ++r) {
        for (int c = 0; c < width && c < static_cast<int>(MapData[r].size()); ++c) {
            // With a width of 8, row 2 and column 3 go to index 3 + 2 * 8 = 19. Cells of a grid
            // larger than the record are left out.
            m_cJsonData.MapData[c + r * width] = MapData[r][c];
        }
    }
    for (int r = 0; r < height && r < static_cast<int>(AttributeData.size()); ++r) {
        for (int c = 0; c < width && c < static_cast<int>(AttributeData[r].size()); ++c) {
            m_cJsonData.AttributeData[c + r * width] = AttributeData[r][c];
        }
    }
}

bool MapDataToJson::DecodeData() {
    const int width = std::max(0, MapWidth());
    const int height = std::max(0, MapHeight());
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (m_cJsonData.MapData.size() < count || m_cJsonData.AttributeData.size() < count) {
        eng::Log::Error("MapDataToJson: the map arrays are shorter than " + std::to_string(width) + " x " +
                        std::to_string(height));
        return false;
    }
    // Compares rows alone; a different column count is put right by the resize in the loop.
    if (static_cast<int>(MapData.size()) != height || static_cast<int>(AttributeData.size()) != height) {
        MapData.assign(height, std::vector<int>(width, 0));
        AttributeData.assign(height, std::vector<int>(width, 0));
    }
    for (int r = 0; r < height; ++r) {
        MapData[r].resize(width, 0);
        AttributeData[r].resize(width, 0);
        for (int c = 0; c < width; ++c) {
            MapData[r][c] = m_cJsonData.MapData[c + r * width];
            AttributeData[r][c] = m_cJsonData.AttributeData[c + r * width];
        }
    }
    return true;
}

void MapDataToJson::ResizeMapData(int width, int height) {
    // Negative sizes are logged and taken as 0: -3 x 5 gives five empty rows.
    if (width < 0 || height < 0) {
        eng::Log::Error("MapDataToJson: a map cannot be " + std::to_string(width) + " x " +
                        std::to_string(height));
        width = std::max(0, width);
        height = std::max(0, height);
    }
    m_cJsonData.MapWidth = width;
    m_cJsonData.MapHeight = height;
    // Old cells are not carried over. The record's flat arrays and anchors are left alone, so the
    // arrays may not fit the new size until EncodeData runs.
    MapData.assign(height, std::vector<int>(width, 0));
    AttributeData.assign(height, std::vector<int>(width, 0));
    ClearMapData();
}

void MapDataToJson::ClearMapData() {
    // Sizes stay as they are, and the record keeps its old cells until the next EncodeData.
    for (auto& row : MapData) std::fill(row.begin(), row.end(), 0);
    for (auto& row : AttributeData) std::fill(row.begin(), row.end(), 0);
}

void MapDataToJson::InitMapDataJson() {
    // One count for all records, 8 bits wide, never reset between records.
    uint8_t n = 0;
    for (DrawAreaAnchor& record : m_cJsonData.DrawAreaAnchor) {
        std::vector<bool>* const sides[] = {&record.m_cAnchorT, &record.m_cAnchorB, &record.m_cAnchorR,
                                            &record.m_cAnchorL};
        for (std::vector<bool>* side : sides) {
            // The last side with entries decides, in the order T, B, R, L: with 3 in T and 5 in L,
            // the empty B and R get 5 flags while T keeps its 3.
            if (!side->empty()) n = static_cast<uint8_t>(side->size());
        }
        for (std::vector<bool>* side : sides) {
            // A record with four empty sides takes the count left by an earlier record, or 0 when
            // none had entries.
            if (side->empty()) side->assign(n, false);
        }
    }
}
