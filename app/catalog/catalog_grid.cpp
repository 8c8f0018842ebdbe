#include "catalog/catalog_grid.h"

#include <QtMath>
#include <algorithm>

namespace orvane {

CatalogGrid catalogGrid(qreal width)
{
    const qreal usable = std::max<qreal>(width, 0);
    // The fewest columns that keep every cell within the maximum width: n cells
    // and n - 1 gaps fill the width, so n * (max + gap) must reach width + gap.
    const int columns = std::max(1,
                                 qCeil((usable + kCatalogCellSpacing) / (kCatalogMaxCellWidth + kCatalogCellSpacing)));
    const qreal cellWidth = std::max<qreal>(0, (usable - kCatalogCellSpacing * (columns - 1)) / columns);
    return {columns, cellWidth, cellWidth / kCatalogCellAspect};
}

} // namespace orvane
