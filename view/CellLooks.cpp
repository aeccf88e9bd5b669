/*
 * Works out the coloured rectangles that go under and over the image in a visible built cell. The
 * constructor does the shared work once: it measures the block's borders and centres, finds the
 * grid colour and, under the Neighbor overlay, fills two tables with the links between neighbours.
 * look_of then puts a cell together from these, so complete() has to be asked before its results
 * are used. The city, the projection and the buildings are held by reference and must outlive the
 * object.
 */
#include "CellLooks.h"

#include "Building.h"
#include "BuildingCatalogue.h"
#include "LineFills.h"
#include "RectIntersection.h"

#include <array>

namespace {

// This is -2, one below the lowest link kind, so it cannot be mistaken for a real one.
constexpr int NO_LINK = CellLooks::CLUSTERED_HEALTH_LINK - 1;
constexpr int TYPE_COUNT = building_catalogue::LAST_TYPE + 1;

// A type's category, or -1 for an empty cell.
constexpr int category_of(int type)
{
    bool const built = type >= building_catalogue::FIRST_TYPE && type <= building_catalogue::LAST_TYPE;
    return built ? building_catalogue::KINDS[size_t(type - building_catalogue::FIRST_TYPE)].category : -1;
}

// Which link two neighbours show, by their categories and whether one is a
// gold mine; NO_LINK also where a cell is empty.
constexpr int link_between_types(int first_type, int second_type)
{
    int const first = category_of(first_type);
    int const second = category_of(second_type);
    if (first < 0 || second < 0)
        return NO_LINK;
    // A home is looked for on either side before health buildings are compared, so swapping the
    // pair gives the same link. Two homes side by side give HELPFUL_LINK, as the second is no gold
    // mine.
    if (first == Building::RESIDENTIAL)
        return second_type == Building::GOLD_MINE ? CellLooks::GOLD_MINE_LINK : CellLooks::HELPFUL_LINK;
    if (second == Building::RESIDENTIAL)
        return first_type == Building::GOLD_MINE ? CellLooks::GOLD_MINE_LINK : CellLooks::HELPFUL_LINK;
    if (first == Building::HEALTH && second == Building::HEALTH)
        return CellLooks::CLUSTERED_HEALTH_LINK;
    return NO_LINK;
}

// Looked up for a thousand pairs a frame.
using LinkTable = std::array<std::array<int, TYPE_COUNT>, TYPE_COUNT>;
constexpr LinkTable make_link_table()
{
    LinkTable table{};
    for (int first = 0; first < TYPE_COUNT; ++first)
        for (int second = 0; second < TYPE_COUNT; ++second)
            table[size_t(first)][size_t(second)] = link_between_types(first, second);
    return table;
}
constexpr LinkTable LINKS = make_link_table();

int link_of_types(int first_type, int second_type)
{
    // A type number outside the table gives NO_LINK instead of being used as an index.
    bool const known = first_type >= 0 && first_type < TYPE_COUNT && second_type >= 0 && second_type < TYPE_COUNT;
    return known ? LINKS[size_t(first_type)][size_t(second_type)] : NO_LINK;
}

// Translucent, so the building's image still shows on its coloured square.
// The alpha is the single-precision 0.8 (204 of 255).
QColor const CATEGORY_COLORS[CellLooks::CATEGORY_COUNT] = {
    QColor::fromRgbF(1, 0, 0, 0.8f),  // HEALTH
    QColor::fromRgbF(1, 1, 0, 0.8f),  // REVENUE
    QColor::fromRgbF(0, 0, 1, 0.8f),  // RESIDENTIAL
};

}  // namespace

CellLooks::CellLooks(City const& city, MapProjection const& projection, MapProjection::CellRange const& cells,
                     std::vector<int> const& buildings, MainWindow::OverlayButton overlay, QColor const& ground,
                     LineFills const& lines,
                     LinkPens const& link_pens, QPen const& grid_pen)
    : city(city)
    , projection(projection)
    , cells(cells)
    , around(cells.grown(1))
    , down_starts{cells.x, {cells.y.first - 1, cells.y.last}}
    , right_starts{{cells.x.first - 1, cells.x.last}, cells.y}
    , buildings(buildings)
    , overlay(overlay)
    , ground(ground.rgba64())
{
    for (int category = 0; category < CATEGORY_COUNT; ++category)
        category_colours[category] = CATEGORY_COLORS[category].rgba64();
    // Runs one column past the grown block, because a cell's width is the next column's left minus
    // its own. For visible columns 3 to 5 it stores 2 to 7, and column_left(2) reads entry 0.
    for (int column = cells.x.first - 1; column <= cells.x.last + 2; ++column) {
        column_lefts.push_back(projection.to_widget_x(projection.border_of(column)));
        column_centres.push_back(projection.to_widget_x(projection.border_of(column) + MapProjection::CELL_SIZE / 2));
    }
    for (int row = cells.y.first - 1; row <= cells.y.last + 2; ++row) {
        row_tops.push_back(projection.to_widget_y(projection.border_of(row)));
        row_centres.push_back(projection.to_widget_y(projection.border_of(row) + MapProjection::CELL_SIZE / 2));
    }
    // A one-pixel line's pixels do not depend on where it lies, so any line
    // tells whether the grid's are known.
    if (lines.pixels(QPoint(0, 0), QPoint(0, 1), grid_pen))
        grid_colour = grid_pen.color();
    grid_fill = grid_colour.rgba64();
    // The link tables then stay empty, which look_of allows for by reading them only under the
    // Neighbor overlay.
    if (overlay != MainWindow::NEIGHBOR || cells.is_empty())
        return;

    LinkFills link_fills;
    for (int kind = 0; kind < LINK_KINDS; ++kind) {
        link_fills.colours[kind] = link_pens.pens[kind].color().rgba64();
        link_fills.widths[kind] = lines.fill_width(link_pens.pens[kind]);
    }
    int const grid_size = city.get_grid_size();
    // Resizing fills the table with links that are not shown, so pairs the loop skips at the
    // grid's edge draw nothing. On a grid of 10 with rows 7 to 9 visible, the starts are 6 to 9
    // but the loop ends at 8, as row 9 has nothing below it.
    down_links.resize(down_starts.cell_count());
    // Row by row, so that the links between the same two rows, which share
    // their span (LineFills), come one after another.
    for (int y = std::max(down_starts.y.first, 0); y <= down_starts.y.last && y + 1 < grid_size; ++y)
        for (int x = down_starts.x.first; x <= down_starts.x.last; ++x)
            down_links[down_starts.index_of(x, y)] = link_between({x, y}, {x, y + 1}, lines, link_fills);
    right_links.resize(right_starts.cell_count());
    // Column by column, for the same reason.
    for (int x = std::max(right_starts.x.first, 0); x <= right_starts.x.last && x + 1 < grid_size; ++x)
        for (int y = right_starts.y.first; y <= right_starts.y.last; ++y)
            right_links[right_starts.index_of(x, y)] = link_between({x, y}, {x + 1, y}, lines, link_fills);
}

std::optional<int> CellLooks::link_kind(Building const& first, Building const& second)
{
    return link_kind(first.get_type(), second.get_type());
}

std::optional<int> CellLooks::link_kind(int first_type, int second_type)
{
    int const kind = link_of_types(first_type, second_type);
    return kind == NO_LINK ? std::nullopt : std::optional<int>(kind);
}

QColor CellLooks::category_colour(int category) { return CATEGORY_COLORS[category]; }

CellLooks::Link CellLooks::link_between(City::Coordinates from, City::Coordinates to, LineFills const& lines,
                                        LinkFills const& link_fills)
{
    int const kind = link_of_types(type_at(from), type_at(to));
    if (kind == NO_LINK)
        return {};
    // Kinds run from -1 to 1 and the arrays from 0 to 2, hence the shift by one.
    std::optional<qreal> const width = link_fills.widths[kind + 1];
    std::optional<QRect> const pixels =
        width ? lines.pixels(cell_center(from), cell_center(to), *width) : std::optional<QRect>();
    // The second cell lies right of or below the first.
    QRect const pair(cell_rect(from).topLeft(), cell_rect(to).bottomRight());
    // An empty fill passes, as it has no pixel outside the pair; a missing width or missing pixels
    // fail.
    bool const within_pair = pixels && (pixels->isEmpty() || (pixels->left() >= pair.left() &&
                                                              pixels->right() <= pair.right() &&
                                                              pixels->top() >= pair.top() &&
                                                              pixels->bottom() <= pair.bottom()));
    // The flag is never set back, so a single failing pair settles complete() for the whole frame.
    if (!within_pair) {
        is_complete = false;
        return {};
    }
    return {true, link_fills.colours[kind + 1], *pixels};
}

// The cell must lie in the visible block or the ring of one cell around it, which is as far as
// buildings reaches.
inline int CellLooks::type_at(City::Coordinates cell) const
{
    return buildings[around.index_of(cell.x, cell.y)];
}

inline CellLooks::Link const& CellLooks::down_link(City::Coordinates from) const
{
    return down_links[down_starts.index_of(from.x, from.y)];
}

inline CellLooks::Link const& CellLooks::right_link(City::Coordinates from) const
{
    return right_links[right_starts.index_of(from.x, from.y)];
}

// The links reach into a cell in the order the frame draws them: the one
// from the left, drawn with the column before, the one from above, then the
// cell's own, down and right.
ScaledIcons::CellLook CellLooks::look_of(City::Coordinates cell) const
{
    QRect const rect = cell_rect(cell);
    QRect const whole(QPoint(0, 0), rect.size());
    ScaledIcons::CellLook look;
    look.under[look.under_count++] = {ground, whole};
    // Needs a built cell: for an empty one category_of gives -1, which is no index.
    if (overlay == MainWindow::TYPE)
        look.under[look.under_count++] = {category_colours[category_of(type_at(cell))], whole};
    if (overlay == MainWindow::NEIGHBOR) {
        int const last = city.get_grid_size() - 1;
        // A cell on the grid's edge has no neighbour on that side and gets a null entry, which the
        // loop passes over.
        Link const* const links[] = {
            cell.x > 0 ? &right_link({cell.x - 1, cell.y}) : nullptr,
            cell.y > 0 ? &down_link({cell.x, cell.y - 1}) : nullptr,
            cell.y < last ? &down_link(cell) : nullptr,
            cell.x < last ? &right_link(cell) : nullptr,
        };
        for (Link const* link : links) {
            // A link spans two cells, so only the part inside this one is kept, measured from the
            // cell's own corner. With the cell at 100,40, a piece starting at 110,60 is stored at
            // 10,20.
            QRect const piece = link != nullptr && link->shown ? intersection(link->pixels, rect) : QRect();
            if (!piece.isEmpty())
                look.under[look.under_count++] = {link->colour, piece.translated(-rect.topLeft())};
        }
    }
    if (carry_grid()) {
        look.over[look.over_count++] = {grid_fill, QRect(0, 0, 1, rect.height())};
        look.over[look.over_count++] = {grid_fill, QRect(0, 0, rect.width(), 1)};
    }
    return look;
}
