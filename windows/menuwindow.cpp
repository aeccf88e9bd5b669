#include "menuwindow.h"
#include "ui_menuwindow.h"

#include "City.h"
#include "HighDensity.h"
#include "ImageResources.h"
#include "mainwindow.h"

#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QTransform>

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
    if (grid_size + GRID_SIZE_STEP <= MAX_GRID_SIZE)
        grid_size += GRID_SIZE_STEP;
    ui->label_grid_size->setText(QString::number(grid_size));
}

void MenuWindow::decrease_clicked()
{
    if (grid_size - GRID_SIZE_STEP >= MIN_GRID_SIZE)
        grid_size -= GRID_SIZE_STEP;
    ui->label_grid_size->setText(QString::number(grid_size));
}

void MenuWindow::start_game_clicked() { open_game(new City(grid_size)); }

void MenuWindow::load_game_clicked()
{
    QString const path =
        QFileDialog::getOpenFileName(this, tr("Load Saved City.. "), QString(), tr("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    // Whatever the reader makes of the file is played, an empty city included.
    open_game(new City(path.toStdString()));
}

void MenuWindow::open_game(City* city)
{
    // The game window owns the city from here on and dies with its closing.
    auto* game = new MainWindow(city);
    game->setAttribute(Qt::WA_DeleteOnClose);
    game->show();
    // Only hidden: main owns the start window and ends when the game closes.
    close();
}
