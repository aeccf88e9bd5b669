// LineFills against the raster engine itself: a straight line stroked with
// QPainter::drawLine must cover exactly the rectangle LineFills works out,
// wherever it lies, however long it is and however the image's edge cuts it;
// links across a row of cells share the same ends along their axis, so many
// lines of one span are tried at different places across it.

#include "LineFills.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTest>

#include <random>

namespace {

constexpr QSize IMAGE_SIZE(240, 160);
// Lines start this far outside the image, so that its edges cut some.
constexpr int OUTSIDE_PIXELS = 30;
constexpr int MAX_LENGTH_PIXELS = 320;
constexpr int SPANS = 150;
constexpr int LINES_PER_SPAN = 12;
constexpr unsigned SEED = 20261216;
QRgb const INK = qRgb(0, 255, 0);

// Where drawLine puts ink, as a rectangle; nothing if the ink is not one.
std::optional<QRect> stroked_rect(QPoint from, QPoint to, QPen const& pen)
{
    QImage image(IMAGE_SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(pen);
        painter.drawLine(from, to);
    }
    QRect inked;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        auto const* line = reinterpret_cast<QRgb const*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == INK) {
                inked |= QRect(x, y, 1, 1);
                ++count;
            } else if (qAlpha(line[x]) != 0) {
                return std::nullopt;
            }
        }
    }
    if (count != inked.width() * inked.height())
        return std::nullopt;
    return inked;
}


}  // namespace

class TestLineFills : public QObject {
    Q_OBJECT

private slots:
    void coversWhatTheEngineStrokes_data();
    void coversWhatTheEngineStrokes();
};

void TestLineFills::coversWhatTheEngineStrokes_data()
{
    QTest::addColumn<int>("pen_width");
    QTest::newRow("one pixel") << 1;
    QTest::newRow("two pixels") << 2;
    QTest::newRow("link width, seven pixels") << 7;
    QTest::newRow("nine pixels") << 9;
}

void TestLineFills::coversWhatTheEngineStrokes()
{
    QFETCH(int, pen_width);
    QPen pen(QColor::fromRgb(INK), pen_width, Qt::SolidLine, Qt::SquareCap);
    std::mt19937 random(SEED + unsigned(pen_width));
    std::uniform_int_distribution<int> along(-OUTSIDE_PIXELS, IMAGE_SIZE.width() + OUTSIDE_PIXELS);
    std::uniform_int_distribution<int> length(1, MAX_LENGTH_PIXELS);
    // One painter and one LineFills for every line, as in a frame, so that
    // lines of a span share what was worked out for it.
    QImage canvas(IMAGE_SIZE, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    LineFills const fills(painter);
    int compared = 0;
    for (int span = 0; span < SPANS; ++span) {
        bool const vertical = random() % 2 == 0;
        int const start = along(random);
        int const end = start + (random() % 2 == 0 ? 1 : -1) * length(random);
        for (int line = 0; line < LINES_PER_SPAN; ++line) {
            int const across = along(random);
            QPoint const from = vertical ? QPoint(across, start) : QPoint(start, across);
            QPoint const to = vertical ? QPoint(across, end) : QPoint(end, across);
            std::optional<QRect> const stroked = stroked_rect(from, to, pen);
            QVERIFY2(stroked, "the engine's ink is not one rectangle");
            std::optional<QRect> filled = fills.pixels(from, to, pen);
            QVERIFY(filled);
            if (filled->isEmpty())
                filled = QRect();
            QVERIFY2(*filled == *stroked,
                     qPrintable(QStringLiteral("line (%1, %2) to (%3, %4): filled %5,%6 %7x%8, stroked %9,%10 %11x%12")
                                    .arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y())
                                    .arg(filled->x()).arg(filled->y()).arg(filled->width()).arg(filled->height())
                                    .arg(stroked->x()).arg(stroked->y()).arg(stroked->width())
                                    .arg(stroked->height())));
            ++compared;
        }
    }
    QCOMPARE(compared, SPANS * LINES_PER_SPAN);
}

QTEST_MAIN(TestLineFills)
#include "test_line_fills.moc"
