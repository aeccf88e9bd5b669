#pragma once

#include "Building.h"
#include "City.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QButtonGroup;
class QTimer;
class ToolIconFit;
class Ui_MainWindow;

// The window in which one city is played. It owns the city and the selection
// state that the map view reads and changes: the tool, the overlay and the
// slide state of the side menu. Its 20 ms tick slides the side menu and drives
// the map view.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The building tools carry the numbers of the buildings they place, so a
    // tool is passed on to the city as a building type unchanged.
    enum SideMenuButton : int {
        CLINIC = Building::CLINIC,
        HOSPITAL = Building::HOSPITAL,
        SILVER_MINE = Building::SILVER_MINE,
        GOLD_MINE = Building::GOLD_MINE,
        HOUSE = Building::HOUSE,
        APARTMENT = Building::APARTMENT,
        DESTRUCT = 7,
        NAVIGATE = 8,
    };

    enum OverlayButton : int {
        NORMAL = 0,
        TYPE = 1,
        NEIGHBOR = 2,
    };

    enum SideMenuStatus : int {
        HIDDEN = 0,
        OPENING = 1,
        SHOWN = 2,
        CLOSING = 3,
    };

    static QString const BTN_RELEASED_STYLE;
    static QString const BTN_SELECTED_STYLE;

    // Takes ownership of city, which must not be null.
    explicit MainWindow(City* city, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(MainWindow const&) = delete;
    MainWindow& operator=(MainWindow const&) = delete;

    City* get_city() const { return city.get(); }
    SideMenuButton get_selected_side_menu_button() const { return selected_side_menu_button; }
    OverlayButton get_selected_overlay_button() const { return selected_overlay_button; }
    SideMenuStatus get_side_menu_status() const { return side_menu_status; }
    void set_side_menu_status(SideMenuStatus status) { side_menu_status = status; }

    void on_side_menu_button_clicked(SideMenuButton button);
    void on_overlay_button_clicked(OverlayButton button);

    // The timer's handler: one tick of the side-menu slide and the map view.
    void main_loop();

    // What the player is told when a save did not end safely on the disk:
    // where, why in the system's own words, and what the file now holds.
    static QString save_outcome_text(QString const& path, file_replacement::Result const& result);

private:
    void initialize_overlay_buttons();
    void initialize_side_menu_buttons();

    void handleNextButtonClicked();
    void handleSaveButtonClicked();
    // The path the player chose to save to, a ".txt" file unless the name
    // has a suffix of its own; empty when the player gave none.
    QString ask_save_path();
    // The clicks of the tool and the overlay buttons; each button's id in
    // its group is the tool or overlay it selects.
    void handleSideMenuButtonClicked(int id);
    void handleOverlayButtonClicked(int id);

    void show_side_menu_panel(bool shown);

    // The form holds pointers only; the widgets are this window's children.
    std::unique_ptr<Ui_MainWindow> ui;
    // Members die before the QMainWindow base deletes the child widgets, so
    // the city is gone before the map view, which therefore must not touch it
    // on its way out.
    std::unique_ptr<City> city;
    // Children of the window, deleted with it.
    QTimer* timer = nullptr;
    QButtonGroup* tool_buttons = nullptr;
    QButtonGroup* overlay_buttons = nullptr;
    ToolIconFit* tool_icons = nullptr;
    SideMenuButton selected_side_menu_button;
    OverlayButton selected_overlay_button;
    SideMenuStatus side_menu_status;
};
