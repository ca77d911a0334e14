#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/board/MapDataJson.h"

// A stage map: the stored record and its working form, two grids indexed [row][column].
// Reading never throws: any text that is not a usable map is refused with a message and
// leaves this object as it was.
class MapDataToJson {
public:
    using Grid = std::vector<std::vector<int>>;

    // Limits of what the reader accepts; the side arrays and record counts follow the
    // 8-bit counters of the board.
    // The largest board the game keeps at 60 frames a second on a phone: every tile is
    // a scene object with its meshes, every draw area a render texture, and the camera
    // frames the whole board. Shipped stages go up to 8 x 12 (96 tiles).
    static constexpr int MaxMapSize = 32;
    static constexpr int MaxMapTiles = 256;
    static constexpr size_t MaxDrawAreaAnchors = 255;
    static constexpr size_t MaxAnchorsPerSide = 255;
    static constexpr size_t MaxTextBytes = 8u << 20;
    static constexpr int MaxNesting = 32;

    MapDataToJson();

    MapDataJson m_cJsonData;
    Grid MapData;
    Grid AttributeData;

    int MapWidth() const { return m_cJsonData.MapWidth; }
    void SetMapWidth(int width) { m_cJsonData.MapWidth = width; }
    int MapHeight() const { return m_cJsonData.MapHeight; }
    void SetMapHeight(int height) { m_cJsonData.MapHeight = height; }
    const std::vector<DrawAreaAnchor>& DrawAreaAnchors() const { return m_cJsonData.DrawAreaAnchor; }
    void SetDrawAreaAnchors(std::vector<DrawAreaAnchor> anchors) {
        m_cJsonData.DrawAreaAnchor = std::move(anchors);
    }

    // Reads the record, completes its anchor arrays and fills the grids. On failure the
    // reason goes to `error` (nothing is logged) and false comes back.
    bool FromJson(std::string_view text, std::string& error);
    // The same, logging the reason as an error.
    bool FromJson(std::string_view text);
    // The grids written back into the record, as JSON text in the stored key order.
    std::string ToJson();

    void EncodeData();
    // False (grids untouched) when the record's arrays are shorter than the map.
    bool DecodeData();
    void ResizeMapData(int width, int height);
    void ClearMapData();
    void InitMapDataJson();

    // Parses a record without touching any object; used by the tools as well.
    static bool ParseRecord(std::string_view text, MapDataJson& out, std::string& error);
};
