#include "menuwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    MenuWindow menu;
    menu.show();
    return application.exec();
}
