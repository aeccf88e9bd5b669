#pragma once

#include <QRect>

#include <algorithm>

// QRect's own intersection (operator&), here where the compiler can inline
// it: a frame cuts thousands of link pieces and tiles.
inline QRect intersection(QRect const& first, QRect const& second)
{
    QPoint const top_left(std::max(first.left(), second.left()), std::max(first.top(), second.top()));
    QPoint const bottom_right(std::min(first.right(), second.right()), std::min(first.bottom(), second.bottom()));
    bool const overlap = top_left.x() <= bottom_right.x() && top_left.y() <= bottom_right.y() &&
                         !first.isEmpty() && !second.isEmpty();
    return overlap ? QRect(top_left, bottom_right) : QRect();
}
