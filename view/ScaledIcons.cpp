#include "ScaledIcons.h"

#include <QPainter>

ScaledIcons::ScaledIcons(building_pictures::Images const* icons)
    : icons(icons)
{
}

QPixmap const* ScaledIcons::at_size(int type, QSize size, qreal pixel_ratio)
{
    if (size.width() > MAX_KEPT_SIDE_PIXELS || size.height() > MAX_KEPT_SIDE_PIXELS || size.isEmpty())
        return nullptr;
    for (Stretched const& stretched : kept)
        if (stretched.size == size && stretched.pixel_ratio == pixel_ratio)
            return &stretched.images[building_pictures::index_of(type)];

    if (static_cast<int>(kept.size()) >= MAX_KEPT_SIZES)
        kept.clear();
    Stretched stretched;
    stretched.size = size;
    stretched.pixel_ratio = pixel_ratio;
    for (std::size_t index = 0; index < stretched.images.size(); ++index) {
        QPixmap& image = stretched.images[index];
        QPixmap const& original = (*icons)[index];
        // Stretched straight to the screen's own pixels, as drawing the
        // original does; a copy of the logical size would be enlarged again.
        image = QPixmap(size * pixel_ratio);
        image.setDevicePixelRatio(pixel_ratio);
        image.fill(Qt::transparent);
        // Drawn over full transparency, each pixel keeps exactly the colour
        // the stretching gives it, ready to be blended onto the map later.
        QPainter painter(&image);
        painter.drawPixmap(QRect(QPoint(0, 0), size), original, original.rect());
    }
    kept.push_back(stretched);
    return &kept.back().images[building_pictures::index_of(type)];
}
