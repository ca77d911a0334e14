#pragma once

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

// Kind and size of a tile template, and the node carrying its visible surface.
class PanelBreed {
public:
    enum class ePanelType { None = -1, Panel = 0, DrawArea = 1 };
    enum class ePanelSize { None = -1, Size_1x1 = 0, Size_2x2 = 1, Size_3x3 = 2, Size_4x4 = 3 };

    ePanelType _ePanelType = ePanelType::None;
    ePanelSize _ePanelSize = ePanelSize::None;
    // The tile's surface; it takes the stage's tile material.
    eng::Ref<eng::MeshRenderer> _MeshRen;

    ePanelType GetPanelType() const { return _ePanelType; }
    ePanelSize GetPanelSize() const { return _ePanelSize; }
    // Cells per side: 1 to 4; a template without a size counts as one cell.
    int CellsPerSide() const;

    static ePanelSize SizeFromCells(int cellsPerSide);
};
