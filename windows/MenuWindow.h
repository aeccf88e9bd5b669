#pragma once

#include "CityReadReport.h"

#include <QMainWindow>

class City;
class MainWindow;
class Ui_MenuWindow;

// The start window: load a saved city or pick the size of a new one, then
// hand the city to a new game window and step aside.
class MenuWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int MIN_NEW_GRID_SIZE = 10;
    static constexpr int MAX_NEW_GRID_SIZE = 30;
    static constexpr int GRID_SIZE_STEP = 2;
    static constexpr int DEFAULT_GRID_SIZE = 20;

    explicit MenuWindow(QWidget* parent = nullptr);
    ~MenuWindow() override;

    MenuWindow(MenuWindow const&) = delete;
    MenuWindow& operator=(MenuWindow const&) = delete;

    int get_grid_size() const { return grid_size; }

private:
    void new_game_clicked();
    void increase_clicked();
    void decrease_clicked();
    void show_grid_size();
    void start_game_clicked();
    void load_game_clicked();
    MainWindow* open_game(City* city);

    // The player is told, naming the file, when it holds no city to play or
    // when part of the city it holds was lost.
    void report_unloadable_city(QString const& path, CityReadReport::Problem problem);
    void report_lost_cells(MainWindow* game, QString const& path, CityReadReport const& report, int cell_count);
    QString why_not_a_city(CityReadReport::Problem problem) const;
    QString lost_cells_text(CityReadReport const& report, int cell_count) const;

    Ui_MenuWindow* ui;
    int grid_size;
};
