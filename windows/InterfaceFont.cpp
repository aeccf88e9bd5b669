#include "InterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace {

QString const INTERFACE_FONT_FAMILY = QStringLiteral("Comic Sans MS");
QString const STAND_IN_FONT_FAMILY = QStringLiteral("Comic Neue");

} // namespace

void substitute_interface_font()
{
    if (QFontDatabase().families().contains(INTERFACE_FONT_FAMILY, Qt::CaseInsensitive))
        return;
    // Registering the same substitute twice would only repeat it in the list.
    if (QFont::substitutes(INTERFACE_FONT_FAMILY).contains(STAND_IN_FONT_FAMILY))
        return;
    QFont::insertSubstitution(INTERFACE_FONT_FAMILY, STAND_IN_FONT_FAMILY);
}
