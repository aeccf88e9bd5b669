#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "City.h"
#include "HighDensity.h"
#include "ImageResources.h"
#include "PlayerMessage.h"
#include "gamewidget.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <algorithm>

QString const MainWindow::BTN_RELEASED_STYLE = QStringLiteral("background-color: rgba(50, 127, 127, 255);");
QString const MainWindow::BTN_SELECTED_STYLE = QStringLiteral("background-color: rgba(255, 255, 255, 255);");

namespace {

constexpr int TICK_INTERVAL_MS = 20;

// The side panel slides inside its container: at x 0 it is fully shown, from
// SIDE_MENU_WIDTH_PX on it lies wholly outside and is clipped away.
constexpr int SIDE_MENU_WIDTH_PX = 400;
constexpr int SIDE_MENU_STEP_PX = 10;
// The first opening starts part-way in, so the first slide is a little quicker
// than the later ones, which start from SIDE_MENU_WIDTH_PX.
constexpr int SIDE_MENU_FIRST_X_PX = 303;

} // namespace

MainWindow::MainWindow(City* city, QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
    , city(city)
    , timer(nullptr)
    , selected_side_menu_button(NAVIGATE)
    , selected_overlay_button(NORMAL)
    , side_menu_status(HIDDEN)
{
    register_image_resources();
    // The map view built here reads the city from this window, so the city
    // and the selection are in place before the form exists.
    ui->setupUi(this);
    initialize_overlay_buttons();
    initialize_side_menu_buttons();
    // Keys in this window only move the camera, so a clicked button must not
    // look as if it took the keyboard.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);

    // The tool panel slides by hand, outside every layout, so no layout knows
    // how tall it must be: without this the window could be made so low that
    // it squeezes the tool buttons and cuts their texts. The top bar already
    // keeps the window wide enough for its buttons and for the open panel.
    ui->side_menu->setMinimumHeight(ui->side_menu_move->minimumSizeHint().height());
    connect(ui->btn_next, &QToolButton::clicked, this, &MainWindow::handleNextButtonClicked);
    connect(ui->btn_save_game, &QPushButton::clicked, this, &MainWindow::handleSaveButtonClicked);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainWindow::main_loop);
    timer->start(TICK_INTERVAL_MS);

    ui->side_menu_move->move(SIDE_MENU_FIRST_X_PX, 0);
    ui->side_menu->setMaximumWidth(0);
}

MainWindow::~MainWindow()
{
    delete ui;
    timer->stop();
    delete timer;
    // The city goes before the map view, which is deleted with the child
    // widgets afterwards and so must not touch it on its way out.
    delete city;
}

void MainWindow::initialize_overlay_buttons()
{
    ui->btn_overlay_normal->setStyleSheet(BTN_SELECTED_STYLE);
    ui->btn_overlay_type->setStyleSheet(BTN_RELEASED_STYLE);
    ui->btn_overlay_neighbor->setStyleSheet(BTN_RELEASED_STYLE);
    connect(ui->btn_overlay_normal, &QPushButton::clicked, this, &MainWindow::handleNormalClicked);
    connect(ui->btn_overlay_type, &QPushButton::clicked, this, &MainWindow::handleTypeClicked);
    connect(ui->btn_overlay_neighbor, &QPushButton::clicked, this, &MainWindow::handleNeighborClicked);
}

void MainWindow::initialize_side_menu_buttons()
{
    struct PricedButton {
        QToolButton* button;
        Building::Type type;
    };
    PricedButton const priced[] = {
        {ui->btn_clinic, Building::CLINIC},
        {ui->btn_hospital, Building::HOSPITAL},
        {ui->btn_silver, Building::SILVER_MINE},
        {ui->btn_gold, Building::GOLD_MINE},
        {ui->btn_house, Building::HOUSE},
        {ui->btn_apartment, Building::APARTMENT},
    };
    for (PricedButton const& entry : priced) {
        entry.button->setText(entry.button->text() + QStringLiteral(" $") + QString::number(City::cost_of(entry.type)));
        // An icon is never drawn larger than its picture, and the building
        // pictures are half the buttons' icon size: enlarge them, keeping the
        // pixel art's hard edges on every screen.
        QSize const icon_size = entry.button->iconSize();
        QPixmap const picture = entry.button->icon().pixmap(icon_size);
        entry.button->setIcon(sharp_icon(picture, icon_size));
    }

    for (QToolButton* button : {ui->btn_clinic, ui->btn_hospital, ui->btn_silver, ui->btn_gold, ui->btn_house,
                                ui->btn_apartment, ui->btn_destruct})
        button->setStyleSheet(BTN_RELEASED_STYLE);
    ui->btn_navigate->setStyleSheet(BTN_SELECTED_STYLE);

    connect(ui->btn_clinic, &QToolButton::clicked, this, &MainWindow::handleClinicClicked);
    connect(ui->btn_hospital, &QToolButton::clicked, this, &MainWindow::handleHospitalClicked);
    connect(ui->btn_silver, &QToolButton::clicked, this, &MainWindow::handleSilverMineClicked);
    connect(ui->btn_gold, &QToolButton::clicked, this, &MainWindow::handleGoldMineClicked);
    connect(ui->btn_house, &QToolButton::clicked, this, &MainWindow::handleHouseClicked);
    connect(ui->btn_apartment, &QToolButton::clicked, this, &MainWindow::handleApartmentClicked);
    connect(ui->btn_destruct, &QToolButton::clicked, this, &MainWindow::handleDestructClicked);
    connect(ui->btn_navigate, &QToolButton::clicked, this, &MainWindow::handleNavigateClicked);
}

void MainWindow::on_side_menu_button_clicked(SideMenuButton button)
{
    selected_side_menu_button = button;
    bool const names_building = button != DESTRUCT && button != NAVIGATE;
    // The tool numbers 1 to 6 are the building types.
    if (names_building && !city->can_construct(static_cast<Building::Type>(button)))
        selected_side_menu_button = NAVIGATE;

    QToolButton* const tool_buttons[] = {ui->btn_clinic, ui->btn_hospital, ui->btn_silver, ui->btn_gold,
                                         ui->btn_house, ui->btn_apartment, ui->btn_destruct, ui->btn_navigate};
    for (QToolButton* tool_button : tool_buttons)
        tool_button->setStyleSheet(BTN_RELEASED_STYLE);
    tool_buttons[selected_side_menu_button - CLINIC]->setStyleSheet(BTN_SELECTED_STYLE);
}

void MainWindow::on_overlay_button_clicked(OverlayButton button)
{
    selected_overlay_button = button;
    QPushButton* const overlay_buttons[] = {ui->btn_overlay_normal, ui->btn_overlay_type, ui->btn_overlay_neighbor};
    for (QPushButton* overlay_button : overlay_buttons)
        overlay_button->setStyleSheet(BTN_RELEASED_STYLE);
    overlay_buttons[selected_overlay_button - NORMAL]->setStyleSheet(BTN_SELECTED_STYLE);
}

void MainWindow::main_loop()
{
    // The position is read before the move, so the state changes on the tick
    // after the panel's last step.
    int const x = ui->side_menu_move->x();
    if (side_menu_status == CLOSING) {
        if (x >= SIDE_MENU_WIDTH_PX) {
            side_menu_status = HIDDEN;
            ui->side_menu->setMaximumWidth(0);
        } else {
            ui->side_menu_move->move(x + SIDE_MENU_STEP_PX, 0);
        }
    } else if (side_menu_status == OPENING) {
        ui->side_menu->setMaximumWidth(SIDE_MENU_WIDTH_PX);
        if (x <= 0)
            side_menu_status = SHOWN;
        else
            ui->side_menu_move->move(std::max(x - SIDE_MENU_STEP_PX, 0), 0);
    }
    ui->side_menu_move->setFixedSize(ui->side_menu->width(), ui->side_menu->height());
    ui->widget->loop();
}

void MainWindow::handleNextButtonClicked() { city->move_to_next_turn(); }

void MainWindow::handleSaveButtonClicked()
{
    QString const path = QFileDialog::getSaveFileName(this, tr("Save City"), QString(), tr("Text Files(*.txt)"));
    if (path.isEmpty())
        return;
    if (!city->save(path.toStdString()))
        report_failed_save(path);
}

void MainWindow::report_failed_save(QString const& path)
{
    // Modeless, like the building information boxes: the city keeps running
    // and the player can save again elsewhere at once.
    make_player_message(this, QMessageBox::Warning,
                        tr("The city could not be saved to %1.").arg(QDir::toNativeSeparators(path)))
        ->show();
}

void MainWindow::handleClinicClicked() { on_side_menu_button_clicked(CLINIC); }
void MainWindow::handleHospitalClicked() { on_side_menu_button_clicked(HOSPITAL); }
void MainWindow::handleSilverMineClicked() { on_side_menu_button_clicked(SILVER_MINE); }
void MainWindow::handleGoldMineClicked() { on_side_menu_button_clicked(GOLD_MINE); }
void MainWindow::handleHouseClicked() { on_side_menu_button_clicked(HOUSE); }
void MainWindow::handleApartmentClicked() { on_side_menu_button_clicked(APARTMENT); }
void MainWindow::handleDestructClicked() { on_side_menu_button_clicked(DESTRUCT); }
void MainWindow::handleNavigateClicked() { on_side_menu_button_clicked(NAVIGATE); }
void MainWindow::handleNormalClicked() { on_overlay_button_clicked(NORMAL); }
void MainWindow::handleTypeClicked() { on_overlay_button_clicked(TYPE); }
void MainWindow::handleNeighborClicked() { on_overlay_button_clicked(NEIGHBOR); }
