#pragma once

#include <vector>

// Which edge anchors of one draw-area tile exist: entry k of a side stands for the k-th
// anchor on that side, true keeps it.
class DrawAreaAnchor {
public:
    std::vector<bool> m_cAnchorL;
    std::vector<bool> m_cAnchorR;
    std::vector<bool> m_cAnchorT;
    std::vector<bool> m_cAnchorB;

    bool operator==(const DrawAreaAnchor&) const = default;
};
