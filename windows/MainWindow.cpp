#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "BuildingCatalogue.h"
#include "City.h"
#include "ImageResources.h"
#include "PlayerMessage.h"
#include "GameWidget.h"
#include "ToolIconFit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstring>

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

// Every button of the group released but the one whose id is `selected`.
// The colour is all a sighted player needs; a screen reader hears the
// selected button described as such, and is told when that changes.
void show_selection(QButtonGroup const& group, int selected)
{
    for (QAbstractButton* button : group.buttons()) {
        bool const is_selected = group.id(button) == selected;
        button->setStyleSheet(is_selected ? MainWindow::BTN_SELECTED_STYLE : MainWindow::BTN_RELEASED_STYLE);
        // Only a change is announced, not every button of the group.
        QString const description = is_selected ? MainWindow::tr("Selected") : QString();
        if (button->accessibleDescription() != description)
            button->setAccessibleDescription(description);
    }
}

// The catalogue row of the building a tool button places, known by the name
// on the button; null for the other tools.
BuildingKind const* kind_on_button(QAbstractButton const& button)
{
    for (BuildingKind const& kind : building_catalogue::KINDS)
        if (button.text() == MainWindow::tr(kind.name))
            return &kind;
    return nullptr;
}

} // namespace

MainWindow::MainWindow(City* city, QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui_MainWindow>())
    , city(city)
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

    // The sliding tool panel is outside every layout, so no layout keeps the
    // window tall enough for the tool buttons' texts (the top bar keeps it
    // wide enough); lower than the full icons need, the icons shrink
    // (ToolIconFit), so the window fits a laptop's screen.
    ui->side_menu->setMinimumHeight(tool_icons->least_height());
    connect(ui->btn_next, &QToolButton::clicked, this, &MainWindow::handleNextButtonClicked);
    connect(ui->btn_save_game, &QPushButton::clicked, this, &MainWindow::handleSaveButtonClicked);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MainWindow::main_loop);
    timer->start(TICK_INTERVAL_MS);

    ui->side_menu_move->move(SIDE_MENU_FIRST_X_PX, 0);
    ui->side_menu->setMaximumWidth(0);
    show_side_menu_panel(false);
}

MainWindow::~MainWindow()
{
    // No tick may reach the map view once the city is gone.
    timer->stop();
}

void MainWindow::initialize_overlay_buttons()
{
    overlay_buttons = new QButtonGroup(this);
    overlay_buttons->addButton(ui->btn_overlay_normal, NORMAL);
    overlay_buttons->addButton(ui->btn_overlay_type, TYPE);
    overlay_buttons->addButton(ui->btn_overlay_neighbor, NEIGHBOR);
    show_selection(*overlay_buttons, selected_overlay_button);
    connect(overlay_buttons, &QButtonGroup::idClicked, this, &MainWindow::handleOverlayButtonClicked);
}

void MainWindow::initialize_side_menu_buttons()
{
    tool_buttons = new QButtonGroup(this);
    QList<QToolButton*> building_buttons;
    // A building's tool is its catalogue type, and its button shows its price.
    for (QToolButton* button : ui->side_menu_innermost->findChildren<QToolButton*>()) {
        BuildingKind const* kind = kind_on_button(*button);
        if (kind == nullptr)
            continue;
        tool_buttons->addButton(button, kind->type);
        button->setText(button->text() + QStringLiteral(" $") + QString::number(kind->cost));
        building_buttons << button;
    }
    // An icon is never drawn larger than its picture, and the building
    // pictures are half the buttons' icon size: they are enlarged, keeping
    // the pixel art's hard edges on every screen, to the size the window's
    // height leaves room for.
    tool_icons = new ToolIconFit(ui->side_menu, ui->side_menu_move, building_buttons, this);
    Q_ASSERT(tool_buttons->buttons().size() == int(building_catalogue::KINDS.size()));
    tool_buttons->addButton(ui->btn_destruct, DESTRUCT);
    tool_buttons->addButton(ui->btn_navigate, NAVIGATE);
    show_selection(*tool_buttons, selected_side_menu_button);
    connect(tool_buttons, &QButtonGroup::idClicked, this, &MainWindow::handleSideMenuButtonClicked);
}

void MainWindow::on_side_menu_button_clicked(SideMenuButton button)
{
    selected_side_menu_button = button;
    // The building tools carry their building's type.
    BuildingKind const* kind = building_catalogue::find(button);
    if (kind != nullptr && !city->can_construct(kind->type))
        selected_side_menu_button = NAVIGATE;
    show_selection(*tool_buttons, selected_side_menu_button);
}

void MainWindow::on_overlay_button_clicked(OverlayButton button)
{
    selected_overlay_button = button;
    show_selection(*overlay_buttons, selected_overlay_button);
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
            show_side_menu_panel(false);
        } else {
            ui->side_menu_move->move(x + SIDE_MENU_STEP_PX, 0);
        }
    } else if (side_menu_status == OPENING) {
        ui->side_menu->setMaximumWidth(SIDE_MENU_WIDTH_PX);
        show_side_menu_panel(true);
        if (x <= 0)
            side_menu_status = SHOWN;
        else
            ui->side_menu_move->move(std::max(x - SIDE_MENU_STEP_PX, 0), 0);
    }
    ui->side_menu_move->setFixedSize(ui->side_menu->width(), ui->side_menu->height());
    ui->widget->loop();
}

void MainWindow::handleNextButtonClicked() { city->move_to_next_turn(); }

void MainWindow::show_side_menu_panel(bool shown)
{
    // While the menu is hidden its panel lies outside the window, clipped
    // away; hiding it as well keeps screen readers from reporting its
    // buttons as showing. Nothing on the screen changes.
    ui->side_menu_move->setVisible(shown);
}

QString MainWindow::ask_save_path()
{
    QFileDialog dialog(this, tr("Save City"), QString(), tr("Text Files(*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix becomes a ".txt" file, which the load
    // dialog lists; a name with a suffix of its own is kept as typed.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString path = dialog.selectedFiles().constFirst();
    // Qt 5's dialog adds the suffix only to a path without any dot, so a bare
    // name in a folder such as "my.games" (typed with its folder, or chosen
    // in the desktop's own dialog) comes back bare; it gets the suffix here,
    // and the player is asked before a file of that name is replaced, as
    // the dialog asks.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) {
        path += QStringLiteral(".txt");
        if (QFileInfo::exists(path) &&
            QMessageBox::question(this, tr("Save City"),
                                  tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()))
                != QMessageBox::Yes)
            return QString();
    }
    return path;
}

void MainWindow::handleSaveButtonClicked()
{
    QString const path = ask_save_path();
    if (path.isEmpty())
        return;
    file_replacement::Result const result = city->save_reporting(path.toStdString());
    if (!result.is_replaced())
        // Window-modal: the player reads it before playing on, while the
        // tick goes on; OK returns to the game, to save again elsewhere.
        open_player_message(this, QMessageBox::Warning, save_outcome_text(path, result));
}

QString MainWindow::save_outcome_text(QString const& path, file_replacement::Result const& result)
{
    QString const place = path_for_message(path);
    QString const why = tr("The system's answer: %1.").arg(QString::fromLocal8Bit(std::strerror(result.error)));
    if (result.outcome == file_replacement::Result::NOT_SYNCED)
        return tr("The city was saved to %1, but the system could not confirm that it is safely on the disk.")
                   .arg(place) +
               QStringLiteral("\n\n") + why + QStringLiteral("\n\n") +
               tr("The file holds the new city. If the computer loses power or crashes before the disk has "
                  "caught up, the file may be back as it was before this save.");
    return tr("The city could not be saved to %1.").arg(place) + QStringLiteral("\n\n") + why +
           QStringLiteral("\n\n") + tr("Any file already there is as it was.");
}

void MainWindow::handleSideMenuButtonClicked(int id) { on_side_menu_button_clicked(SideMenuButton(id)); }

void MainWindow::handleOverlayButtonClicked(int id) { on_overlay_button_clicked(OverlayButton(id)); }
