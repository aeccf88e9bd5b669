/*
 * Decides whether a frame can be replayed from the last one. The frame completes the inputs begun
 * by inputs_of and asks repeats; if they differ, it calls start, records its copies and grid
 * fills, and ends with finish. Calling spoil in between drops the inputs, so the next frame cannot
 * match.
 */
#include "FrameRecord.h"

#include "Building.h"

#include <QPaintEngine>

#include <algorithm>

bool FrameRecord::Inputs::operator==(Inputs const& other) const
{
    return projection == other.projection && overlay == other.overlay &&
           preview_cell.x == other.preview_cell.x && preview_cell.y == other.preview_cell.y &&
           std::equal(std::begin(link_pens.pens), std::end(link_pens.pens), std::begin(other.link_pens.pens)) &&
           grid_pen == other.grid_pen && device_transform == other.device_transform &&
           device_clip == other.device_clip && hints == other.hints && composition == other.composition &&
           opacity == other.opacity && clipping == other.clipping && buildings == other.buildings &&
           parts_generation == other.parts_generation;
}

FrameRecord::Inputs FrameRecord::inputs_of(QPainter const& painter, MapProjection const& projection,
                                           MainWindow::OverlayButton overlay)
{
    // The painter must already carry the grid pen, as its current pen is taken for it. The preview
    // starts at -1,-1, outside the grid, and the link pens, buildings and generation are left for
    // the frame to fill.
    Inputs inputs{projection, overlay, {-1, -1}, {}, painter.pen(), painter.deviceTransform(), QRect(),
                  painter.renderHints(), painter.compositionMode(), painter.opacity(), painter.hasClipping(), {}, 0};
    if (QPaintEngine const* engine = painter.paintEngine()) {
        if (QPaintDevice const* device = engine->paintDevice())
            inputs.device_clip = QRect(0, 0, device->width(), device->height());
        QRegion const system_clip = engine->systemClip();
        // An empty system clip means that none is set, so the whole device stays the clip.
        if (!system_clip.isEmpty())
            inputs.device_clip &= system_clip.boundingRect();
    }
    return inputs;
}

std::vector<int> FrameRecord::buildings_around(City const& city, MapProjection::CellRange const& cells)
{
    std::vector<int> buildings;
    if (cells.is_empty())
        return buildings;
    buildings.reserve(cells.grown(1).cell_count());
    for (int x = cells.x.first - 1; x <= cells.x.last + 1; ++x) {
        for (int y = cells.y.first - 1; y <= cells.y.last + 1; ++y) {
            // A null building is recorded as 0, the number the link table uses for an empty cell.
            Building const* building = city.get_at({x, y});
            buildings.push_back(building == nullptr ? 0 : building->get_type());
        }
    }
    return buildings;
}

bool FrameRecord::repeats(Inputs const& inputs) const { return recorded && *recorded == inputs; }

void FrameRecord::start(Inputs const& inputs)
{
    recorded = inputs;
    copies.clear();
    grid_fills.clear();
}

void FrameRecord::finish(quint64 parts_generation)
{
    // After spoil there are no inputs left to update, and the record stays unusable.
    if (recorded)
        recorded->parts_generation = parts_generation;
}
