#pragma once

#include <QMainWindow>

class City;
class Ui_MenuWindow;

// The start window: load a saved city or pick the size of a new one, then
// hand the city to a new game window and step aside.
class MenuWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int MIN_GRID_SIZE = 10;
    static constexpr int MAX_GRID_SIZE = 30;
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
    void start_game_clicked();
    void load_game_clicked();
    void open_game(City* city);

    Ui_MenuWindow* ui;
    int grid_size;
};
