#include "InterfaceFont.h"
#include "menuwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    substitute_interface_font();
    MenuWindow menu;
    menu.show();
    return application.exec();
}
