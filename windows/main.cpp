#include "ApplicationIcon.h"
#include "HighDensity.h"
#include "InterfaceFont.h"
#include "MenuWindow.h"
#include "ScreenFit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    enable_high_density_scaling(argc, argv);
    QApplication application(argc, argv);
    substitute_interface_font();
    QApplication::setWindowIcon(application_icon());
    // Lets the desktop match the windows to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));
    MenuWindow menu;
    show_within_screen(menu, UNMEASURED_FRAME);
    return application.exec();
}
