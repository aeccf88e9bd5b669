#pragma once

#include "CellLooks.h"
#include "City.h"
#include "MapProjection.h"
#include "ScaledIcons.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTransform>

#include <optional>
#include <vector>

// What the map view's last frame copied where and which grid pieces it
// filled, with everything that decided them. A frame that finds all of it
// unchanged (the same view of the same buildings, drawn by a painter in the
// same state, the same preview) makes the same calls again from the record
// instead of working out every cell's look once more: the same pixels for a
// fraction of the work. Any change, however small, and the frame is worked
// out afresh.
class FrameRecord {
public:
    // Everything a frame's copies and grid pieces depend on.
    struct Inputs {
        MapProjection projection;
        MainWindow::OverlayButton overlay;
        // Where the preview is drawn; outside the grid when it is not.
        City::Coordinates preview_cell;
        CellLooks::LinkPens link_pens;
        QPen grid_pen;
        QTransform device_transform;
        QRect device_clip;
        QPainter::RenderHints hints;
        QPainter::CompositionMode composition;
        qreal opacity;
        bool clipping;
        // The type of building in each cell of the visible block grown by a
        // cell on every side, column by column; 0 where there is none.
        std::vector<int> buildings;
        // ScaledIcons::generation() as the frame starts.
        quint64 parts_generation;

        bool operator==(Inputs const& other) const;
    };

    // The painter's part of the inputs; the rest is filled in by the frame.
    static Inputs inputs_of(QPainter const& painter, MapProjection const& projection,
                            MainWindow::OverlayButton overlay);
    // The buildings of the block grown by a cell, in the inputs' order.
    static std::vector<int> buildings_around(City const& city, MapProjection::CellRange const& cells);

    // Whether a frame with these inputs draws what is recorded.
    bool repeats(Inputs const& inputs) const;
    // Starts recording a frame with these inputs.
    void start(Inputs const& inputs);
    // Where the frame's copies go.
    std::vector<ScaledIcons::Copy>* copies_made() { return &copies; }
    void add_grid_fill(QRect const& rect) { grid_fills.push_back(rect); }
    // The frame drew something that cannot be recorded.
    void spoil() { recorded.reset(); }
    // Ends the frame, noting which parts it leaves kept: a record whose parts
    // have been let go of since is never repeated.
    void finish(quint64 parts_generation);

    std::vector<ScaledIcons::Copy> const& recorded_copies() const { return copies; }
    std::vector<QRect> const& recorded_grid_fills() const { return grid_fills; }

private:
    std::optional<Inputs> recorded;
    std::vector<ScaledIcons::Copy> copies;
    std::vector<QRect> grid_fills;
};
