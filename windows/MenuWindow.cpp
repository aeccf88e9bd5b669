#include "MenuWindow.h"
#include "ui_MenuWindow.h"

#include "City.h"
#include "HighDensity.h"
#include "ImageResources.h"
#include "PlayerMessage.h"
#include "MainWindow.h"
#include "ScreenFit.h"

#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QTransform>

#include <memory>

namespace {

// The apartment picture doubles as the logo, blown up with hard pixel edges.
constexpr int LOGO_SCALE = 4;
constexpr qreal HALF_TURN_DEGREES = 180.0;

QString const ARROW_IMAGE = QStringLiteral(":/resources/images/next.png");

} // namespace

MenuWindow::MenuWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MenuWindow)
    , grid_size(DEFAULT_GRID_SIZE)
{
    register_image_resources();
    ui->setupUi(this);

    QPixmap const logo = ui->label_logo->pixmap(Qt::ReturnByValue);
    ui->label_logo->setPixmap(sharp_pixmap(logo, logo.size() * LOGO_SCALE, devicePixelRatioF()));

    QPixmap const arrow(ARROW_IMAGE);
    ui->btn_increase_size->setIcon(QIcon(arrow));
    ui->btn_decrease_size->setIcon(
        QIcon(arrow.transformed(QTransform().rotate(HALF_TURN_DEGREES), Qt::FastTransformation)));

    show_grid_size();

    connect(ui->btn_load, &QPushButton::clicked, this, &MenuWindow::load_game_clicked);
    connect(ui->btn_new, &QPushButton::clicked, this, &MenuWindow::new_game_clicked);
    connect(ui->btn_increase_size, &QPushButton::clicked, this, &MenuWindow::increase_clicked);
    connect(ui->btn_decrease_size, &QPushButton::clicked, this, &MenuWindow::decrease_clicked);
    connect(ui->btn_start_game, &QPushButton::clicked, this, &MenuWindow::start_game_clicked);
}

MenuWindow::~MenuWindow() { delete ui; }

void MenuWindow::new_game_clicked() { ui->pages->setCurrentWidget(ui->page_size_selection); }

void MenuWindow::increase_clicked()
{
    if (grid_size + GRID_SIZE_STEP <= MAX_NEW_GRID_SIZE)
        grid_size += GRID_SIZE_STEP;
    show_grid_size();
}

void MenuWindow::decrease_clicked()
{
    if (grid_size - GRID_SIZE_STEP >= MIN_NEW_GRID_SIZE)
        grid_size -= GRID_SIZE_STEP;
    show_grid_size();
}

void MenuWindow::show_grid_size()
{
    ui->label_grid_size->setText(QString::number(grid_size));
    // The bare number means little when heard, so a screen reader is given
    // the whole size, on the label and as the description of both arrows:
    // the arrow just pressed tells the new size, or that it is at a bound.
    QString spoken = tr("Map size: %1 by %1 cells").arg(grid_size);
    if (grid_size == MAX_NEW_GRID_SIZE)
        spoken = tr("Map size: %1 by %1 cells, the largest").arg(grid_size);
    else if (grid_size == MIN_NEW_GRID_SIZE)
        spoken = tr("Map size: %1 by %1 cells, the smallest").arg(grid_size);
    ui->label_grid_size->setAccessibleName(spoken);
    ui->btn_decrease_size->setAccessibleDescription(spoken);
    ui->btn_increase_size->setAccessibleDescription(spoken);
}

void MenuWindow::start_game_clicked() { open_game(new City(grid_size)); }

void MenuWindow::load_game_clicked()
{
    QString const path =
        QFileDialog::getOpenFileName(this, tr("Load Saved City.. "), QString(), tr("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    auto city = std::make_unique<City>(path.toStdString());
    CityReadReport const report = city->get_read_report();
    if (!report.holds_city()) {
        // Nothing to play: the player stays here and can choose again.
        report_unloadable_city(path, report.problem);
        return;
    }
    int const cell_count = city->get_grid_size() * city->get_grid_size();
    MainWindow* const game = open_game(city.release());
    if (!report.is_whole())
        report_lost_cells(game, path, report, cell_count);
}

MainWindow* MenuWindow::open_game(City* city)
{
    // The game window owns the city from here on and dies with its closing.
    auto* game = new MainWindow(city);
    game->setAttribute(Qt::WA_DeleteOnClose);
    // Maximised on a screen too small for it, framed as this window is.
    show_within_screen(*game, window_frame(*this));
    // Only hidden: main owns the start window and ends when the game closes.
    close();
    return game;
}

QString MenuWindow::why_not_a_city(CityReadReport::Problem problem) const
{
    switch (problem) {
    case CityReadReport::CANNOT_OPEN:
        return tr("The file cannot be opened. It may have been moved or deleted, or you may not be "
                  "allowed to read it.");
    case CityReadReport::EMPTY: return tr("The file is empty.");
    case CityReadReport::NOT_A_NUMBER:
        return tr("The file does not begin with numbers, so it is not a city saved by Quillmere.");
    case CityReadReport::SIZE_OUT_OF_RANGE:
        return tr("Its map size is out of range: a city has 1 to %1 cells a side.").arg(City::MAX_READABLE_GRID_SIZE);
    case CityReadReport::NO_CELLS: return tr("Its map has no cells, so there is nothing to play.");
    case CityReadReport::NONE: break;
    }
    return QString();
}

void MenuWindow::report_unloadable_city(QString const& path, CityReadReport::Problem problem)
{
    // Window-modal: holds up only the start window until the player has
    // read it, then the player can choose again.
    open_player_message(this, QMessageBox::Critical,
                        tr("No city could be loaded from %1.").arg(path_for_message(path)) +
                            QStringLiteral("\n\n") + why_not_a_city(problem));
}

QString MenuWindow::lost_cells_text(CityReadReport const& report, int cell_count) const
{
    if (cell_count == 1)
        return tr("Its only cell could not be read and stands empty.");
    if (report.lost_cells == 1)
        return tr("1 of its %1 cells could not be read and stands empty.").arg(cell_count);
    return tr("%1 of its %2 cells could not be read and stand empty.").arg(report.lost_cells).arg(cell_count);
}

void MenuWindow::report_lost_cells(MainWindow* game, QString const& path, CityReadReport const& report,
                                   int cell_count)
{
    QString text = tr("Part of the city in %1 could not be read.").arg(path_for_message(path)) +
                   QStringLiteral("\n\n");
    if (report.lost_cells > 0)
        text += lost_cells_text(report, cell_count);
    // Reading stops at the first figure it cannot read, so a lost budget
    // means a lost turn, while a lost turn leaves the budget read before it.
    if (report.budget_lost)
        text += QLatin1Char(' ') + tr("Its money and turn could not be read either; they are those of a new city.");
    else if (report.turn_lost)
        text += QLatin1Char(' ') +
                tr("Its turn could not be read either; it is that of a new city. Its money was read.");
    text += QStringLiteral("\n\n") + tr("Saving over the file keeps only what was read.");
    // Window-modal, over the game window: the player reads it before playing
    // on, or saving over the file.
    open_player_message(game, QMessageBox::Warning, text);
}
