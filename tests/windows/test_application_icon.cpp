// The application icon the windows and the desktop menu show: a sharp picture
// of its own for every size the build lists, so no size is scaled from another.

#include "ApplicationIcon.h"

#include <QIcon>
#include <QImage>
#include <QTest>

#include <algorithm>

class TestApplicationIcon : public QObject {
    Q_OBJECT

private slots:
    void everyListedSizeHasItsPicture();
};

void TestApplicationIcon::everyListedSizeHasItsPicture()
{
    QIcon const icon = application_icon();
    QList<QSize> listed;
    for (int size : {ICON_SIZES_PX})
        listed << QSize(size, size);
    QList<QSize> available = icon.availableSizes();
    auto const by_width = [](QSize a, QSize b) { return a.width() < b.width(); };
    std::sort(listed.begin(), listed.end(), by_width);
    std::sort(available.begin(), available.end(), by_width);
    QCOMPARE(available, listed);
    // The icon names its pictures without opening them; each must be there.
    for (QSize const& size : listed) {
        QImage const picture(QStringLiteral(":/resources/icons/%1.png").arg(size.width()));
        QCOMPARE(picture.size(), size);
    }
}

QTEST_MAIN(TestApplicationIcon)
#include "test_application_icon.moc"
