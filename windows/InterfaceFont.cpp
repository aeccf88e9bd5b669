#include "InterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {

QString const INTERFACE_FONT_FAMILY = QStringLiteral("Comic Sans MS");
QString const STAND_IN_FONT_FAMILY = QStringLiteral("Comic Neue");

} // namespace

void substitute_interface_font()
{
    // Qt 6 made the font database's queries static and deprecated its
    // constructor, which Qt 5's member functions need.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringList const installed = QFontDatabase::families();
#else
    QStringList const installed = QFontDatabase().families();
#endif
    if (installed.contains(INTERFACE_FONT_FAMILY, Qt::CaseInsensitive))
        return;
    // Registering the same substitute twice would only repeat it in the list.
    if (QFont::substitutes(INTERFACE_FONT_FAMILY).contains(STAND_IN_FONT_FAMILY))
        return;
    QFont::insertSubstitution(INTERFACE_FONT_FAMILY, STAND_IN_FONT_FAMILY);
}
