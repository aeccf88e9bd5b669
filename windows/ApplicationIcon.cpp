#include "ApplicationIcon.h"

#include <QDir>
#include <QString>

QIcon application_icon()
{
    // The pictures sit in a static library, where the linker would drop their
    // registration without this call.
    Q_INIT_RESOURCE(icons);
    // The build compiles in one picture per size, each named after its size
    // in pixels, so the folder itself says which sizes there are.
    QDir const folder(QStringLiteral(":/resources/icons"));
    QIcon icon;
    for (QString const& name : folder.entryList(QDir::Files)) {
        int const size = name.section(QLatin1Char('.'), 0, 0).toInt();
        icon.addFile(folder.filePath(name), QSize(size, size));
    }
    return icon;
}
