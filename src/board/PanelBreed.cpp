/*
 * Maps a panel's size enumerator to its cells per side and back.
 */
#include "src/board/PanelBreed.h"

int PanelBreed::CellsPerSide() const {
    switch (_ePanelSize) {
        case ePanelSize::Size_2x2:
            return 2;
        case ePanelSize::Size_3x3:
            return 3;
        case ePanelSize::Size_4x4:
            return 4;
        // Size_1x1 and None both end here, so None does not survive a round trip: it gives 1,
        // which converts back to Size_1x1.
        default:
            return 1;
    }
}

PanelBreed::ePanelSize PanelBreed::SizeFromCells(int cellsPerSide) {
    switch (cellsPerSide) {
        case 1:
            return ePanelSize::Size_1x1;
        case 2:
            return ePanelSize::Size_2x2;
        case 3:
            return ePanelSize::Size_3x3;
        case 4:
            return ePanelSize::Size_4x4;
        default:
            return ePanelSize::None;
    }
}
