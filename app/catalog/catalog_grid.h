#pragma once
// The palette grid's geometry: as many columns as fit cells at most 80 wide,
// 12 between cells both ways, each cell 0.7 as wide as it is high.
#include <QtGlobal>

namespace orvane {

inline constexpr qreal kCatalogMaxCellWidth = 80;
inline constexpr qreal kCatalogCellSpacing = 12;
inline constexpr qreal kCatalogCellAspect = 0.7; // width / height

struct CatalogGrid {
    int columns = 1;
    qreal cellWidth = 0; // without the spacing
    qreal cellHeight = 0;
};

// The grid for a palette `width` wide (at least one column; no negative sizes).
CatalogGrid catalogGrid(qreal width);

} // namespace orvane
