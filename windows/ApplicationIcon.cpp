#include "ApplicationIcon.h"

#include <QString>

namespace {

// The sizes drawn by tools/make_app_icons.py, in pixels.
constexpr int ICON_SIZES_PX[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon application_icon()
{
    // The pictures sit in a static library, where the linker would drop their
    // registration without this call.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (int size : ICON_SIZES_PX)
        icon.addFile(QStringLiteral(":/resources/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}
