#include "menuwindow.h"

#include "City.h"
#include "mainwindow.h"

// Work in progress: opens a new city of the default size at once.
MenuWindow::MenuWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(nullptr)
    , grid_size(DEFAULT_GRID_SIZE)
{
}

MenuWindow::~MenuWindow() = default;

void MenuWindow::new_game_clicked() {}
void MenuWindow::increase_clicked() {}
void MenuWindow::decrease_clicked() {}
void MenuWindow::start_game_clicked() { open_game(new City(grid_size)); }
void MenuWindow::load_game_clicked() {}

void MenuWindow::open_game(City* city)
{
    auto* game = new MainWindow(city);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    close();
}
