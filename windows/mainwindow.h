#pragma once

#include "Building.h"

#include <QMainWindow>
#include <QString>

class City;
class QTimer;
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

    City* get_city() const { return city; }
    SideMenuButton get_selected_side_menu_button() const { return selected_side_menu_button; }
    OverlayButton get_selected_overlay_button() const { return selected_overlay_button; }
    SideMenuStatus get_side_menu_status() const { return side_menu_status; }
    void set_side_menu_status(SideMenuStatus status) { side_menu_status = status; }

    void on_side_menu_button_clicked(SideMenuButton button);
    void on_overlay_button_clicked(OverlayButton button);

    // The timer's handler: one tick of the side-menu slide and the map view.
    void main_loop();

private:
    void initialize_overlay_buttons();
    void initialize_side_menu_buttons();

    void handleNextButtonClicked();
    void handleSaveButtonClicked();
    void handleClinicClicked();
    void handleHospitalClicked();
    void handleSilverMineClicked();
    void handleGoldMineClicked();
    void handleHouseClicked();
    void handleApartmentClicked();
    void handleDestructClicked();
    void handleNavigateClicked();
    void handleNormalClicked();
    void handleTypeClicked();
    void handleNeighborClicked();

    // Tells the player, without stopping the game, that nothing was written.
    void report_failed_save(QString const& path);

    Ui_MainWindow* ui;
    City* city;
    QTimer* timer;
    SideMenuButton selected_side_menu_button;
    OverlayButton selected_overlay_button;
    SideMenuStatus side_menu_status;
};
