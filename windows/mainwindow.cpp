#include "mainwindow.h"

#include "City.h"
#include "gamewidget.h"

#include <QTimer>

// Work in progress: a bare window around the map view.
QString const MainWindow::BTN_RELEASED_STYLE = QStringLiteral("background-color: rgba(50, 127, 127, 255);");
QString const MainWindow::BTN_SELECTED_STYLE = QStringLiteral("background-color: rgba(255, 255, 255, 255);");

MainWindow::MainWindow(City* city, QWidget* parent)
    : QMainWindow(parent)
    , ui(nullptr)
    , city(city)
    , timer(nullptr)
    , selected_side_menu_button(NAVIGATE)
    , selected_overlay_button(NORMAL)
    , side_menu_status(HIDDEN)
{
    setCentralWidget(new GameWidget(this));
    resize(1528, 948);
}

MainWindow::~MainWindow() { delete city; }

void MainWindow::on_side_menu_button_clicked(SideMenuButton button) { selected_side_menu_button = button; }
void MainWindow::on_overlay_button_clicked(OverlayButton button) { selected_overlay_button = button; }
void MainWindow::main_loop() {}
void MainWindow::initialize_overlay_buttons() {}
void MainWindow::initialize_side_menu_buttons() {}
void MainWindow::handleNextButtonClicked() {}
void MainWindow::handleSaveButtonClicked() {}
void MainWindow::handleClinicClicked() {}
void MainWindow::handleHospitalClicked() {}
void MainWindow::handleSilverMineClicked() {}
void MainWindow::handleGoldMineClicked() {}
void MainWindow::handleHouseClicked() {}
void MainWindow::handleApartmentClicked() {}
void MainWindow::handleDestructClicked() {}
void MainWindow::handleNavigateClicked() {}
void MainWindow::handleNormalClicked() {}
void MainWindow::handleTypeClicked() {}
void MainWindow::handleNeighborClicked() {}
