// A monkey plays the game window: a seeded random stream of player actions on
// a 30 x 30 city (pointer moves, clicks of every button anywhere on and off
// the grid, wheel notches, camera keys, every tool and overlay button, Next
// and ticks), with the game's invariants checked after every single action.
//
// The seed is printed at the start and with any failure; set
// QUILLMERE_MONKEY_SEED to replay a run and QUILLMERE_MONKEY_ACTIONS to make
// it longer. Ticks come only from the stream (the window's own timer is
// stopped), so a seed replays exactly.

#include "CityInvariants.h"
#include "InterfaceFont.h"
#include "ModelTestSupport.h"
#include "GameWidget.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <array>
#include <random>

namespace {

constexpr int GRID_SIZE = 30;
constexpr unsigned DEFAULT_SEED = 20240611;
constexpr int DEFAULT_ACTIONS = 20000;
// Enough to fill the map a few times over with the dearest buildings.
constexpr int RICH_BUDGET = 1000000;
constexpr float MIN_ZOOM = 0.1f;
constexpr float MAX_ZOOM = 10.0f;
// Pointer positions reach this far past the map view's edges: a release
// after a drag can land outside the widget.
constexpr int OFF_WIDGET_MARGIN_PX = 60;
// Beyond this many map units from the origin the camera no longer shows the
// 30 x 30 grid at zoom 1; the monkey's camera keys then lean back towards it.
constexpr int CAMERA_WANDER_LIMIT = GRID_SIZE * MapProjection::CELL_SIZE / 2;
// Information boxes stay open for a while, several at once, as a player
// leaves them; this many open ones are closed together.
constexpr int MAX_OPEN_BOXES = 3;

char const* const TOOL_BUTTONS[] = {"btn_clinic", "btn_hospital", "btn_silver", "btn_gold",
                                    "btn_house",  "btn_apartment", "btn_destruct", "btn_navigate"};
MainWindow::SideMenuButton const TOOLS[] = {
    MainWindow::CLINIC, MainWindow::HOSPITAL, MainWindow::SILVER_MINE, MainWindow::GOLD_MINE,
    MainWindow::HOUSE,  MainWindow::APARTMENT, MainWindow::DESTRUCT,   MainWindow::NAVIGATE};
char const* const OVERLAY_BUTTONS[] = {"btn_overlay_normal", "btn_overlay_type",
                                       "btn_overlay_neighbor"};
MainWindow::OverlayButton const OVERLAYS[] = {MainWindow::NORMAL, MainWindow::TYPE,
                                              MainWindow::NEIGHBOR};
Qt::Key const CAMERA_KEYS[] = {Qt::Key_W, Qt::Key_A, Qt::Key_S, Qt::Key_D};

// The kinds of action and how often each comes, in parts of the whole.
enum Action { MOVE, CLICK, WHEEL, KEY, TOOL, OVERLAY, NEXT, TICK, ACTION_KINDS };
constexpr std::array<double, ACTION_KINDS> ACTION_WEIGHTS = {25, 30, 6, 8, 8, 3, 5, 15};

unsigned environment_number(char const* name, unsigned fallback)
{
    bool ok = false;
    unsigned const value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

QAbstractButton* find_button(QWidget& window, char const* name)
{
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    if (button == nullptr)
        qFatal("the game window has no button %s", name);
    return button;
}

// Which of the buttons wear the selected style, as their indices.
QVector<int> selected_buttons(QVector<QAbstractButton*> const& buttons)
{
    QVector<int> selected;
    for (int index = 0; index < buttons.size(); ++index)
        if (buttons[index]->styleSheet() == MainWindow::BTN_SELECTED_STYLE)
            selected << index;
    return selected;
}

QList<QMessageBox*> open_message_boxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    return boxes;
}

class Monkey {
public:
    Monkey(MainWindow& window, unsigned seed)
        : window(window)
        , view(*dynamic_cast<GameWidget*>(window.centralWidget()))
        , random(seed)
        , kinds(ACTION_WEIGHTS.begin(), ACTION_WEIGHTS.end())
    {
        for (char const* name : TOOL_BUTTONS)
            tool_buttons << find_button(window, name);
        for (char const* name : OVERLAY_BUTTONS)
            overlay_buttons << find_button(window, name);
        next_button = find_button(window, "btn_next");
    }

    // Performs one random action and returns what it was, for the report.
    QString act()
    {
        switch (kinds(random)) {
        case MOVE: {
            QPoint const at = any_point();
            QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &move);
            return QStringLiteral("move to (%1, %2)").arg(at.x()).arg(at.y());
        }
        case CLICK: {
            Qt::MouseButton const buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                               Qt::MiddleButton};
            Qt::MouseButton const button = buttons[pick(4)];
            QPoint const at = pick(4) == 0 ? any_point() : some_cell_center();
            press_and_release(button, at);
            return QStringLiteral("click %1 at (%2, %3)").arg(int(button)).arg(at.x()).arg(at.y());
        }
        case WHEEL: {
            int const notches[] = {-240, -120, -120, -15, 15, 120, 120, 240};
            int const eighths = notches[pick(8)];
            QPoint const at = any_point();
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            return QStringLiteral("wheel %1").arg(eighths);
        }
        case KEY: {
            Qt::Key const key = camera_key();
            bool const press = pick(2) == 0;
            if (press)
                QTest::keyPress(&view, key);
            else
                QTest::keyRelease(&view, key);
            // The camera keys are letters, whose key codes are their characters.
            QChar const letter{char16_t(key)};
            return QStringLiteral("%1 key %2").arg(press ? "press" : "release").arg(letter);
        }
        case TOOL: {
            int const index = pick(tool_buttons.size());
            tool_buttons[index]->click();
            return QStringLiteral("tool button %1").arg(TOOL_BUTTONS[index]);
        }
        case OVERLAY: {
            int const index = pick(overlay_buttons.size());
            overlay_buttons[index]->click();
            return QStringLiteral("overlay button %1").arg(OVERLAY_BUTTONS[index]);
        }
        case NEXT:
            next_button->click();
            return QStringLiteral("Next");
        default:
            window.main_loop();
            return QStringLiteral("tick");
        }
    }

    // Closes the information boxes now and then, as a player would; all of
    // them when closing_all is set. Returns how many were closed.
    int close_information_boxes(bool closing_all)
    {
        QList<QMessageBox*> const boxes = open_message_boxes();
        if (boxes.isEmpty() || (!closing_all && boxes.size() < MAX_OPEN_BOXES && pick(4) != 0))
            return 0;
        QList<QPointer<QMessageBox>> closed;
        for (QMessageBox* box : boxes) {
            closed << box;
            box->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QPointer<QMessageBox> const& box : closed)
            if (!box.isNull())
                qFatal("an information box outlived its closing");
        return boxes.size();
    }

    // The first broken invariant, or an empty string.
    QString fault() const
    {
        City const& city = *window.get_city();
        std::string const links = city_invariants::link_fault(city);
        if (!links.empty())
            return QString::fromStdString(links);
        if (city.get_budget() < 0)
            return QStringLiteral("the budget is %1").arg(city.get_budget());
        if (!(model_test::city_sums(city) == model_test::reference_sums(city)))
            return QStringLiteral("the city's sums differ from their buildings' figures");
        float const zoom = view.get_zoom();
        if (!(zoom >= MIN_ZOOM && zoom <= MAX_ZOOM))
            return QStringLiteral("the zoom is %1").arg(double(zoom));
        QVector<int> const tools = selected_buttons(tool_buttons);
        if (tools.size() != 1 || TOOLS[tools[0]] != window.get_selected_side_menu_button())
            return QStringLiteral("%1 tool buttons look selected, tool %2")
                .arg(tools.size())
                .arg(int(window.get_selected_side_menu_button()));
        QVector<int> const overlays = selected_buttons(overlay_buttons);
        if (overlays.size() != 1 || OVERLAYS[overlays[0]] != window.get_selected_overlay_button())
            return QStringLiteral("%1 overlay buttons look selected, overlay %2")
                .arg(overlays.size())
                .arg(int(window.get_selected_overlay_button()));
        return {};
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    QPoint any_point()
    {
        std::uniform_int_distribution<int> x(-OFF_WIDGET_MARGIN_PX, view.width() + OFF_WIDGET_MARGIN_PX);
        std::uniform_int_distribution<int> y(-OFF_WIDGET_MARGIN_PX, view.height() + OFF_WIDGET_MARGIN_PX);
        return {x(random), y(random)};
    }

    // Most clicks aim at a cell, as a player's do; a cell that is not on the
    // screen gives a click anywhere instead.
    QPoint some_cell_center()
    {
        City::Coordinates const cell{pick(GRID_SIZE), pick(GRID_SIZE)};
        QPoint const center = view.projection().cell_center(cell);
        return view.rect().contains(center) ? center : any_point();
    }

    // A camera key, leaning back towards the grid once the camera has
    // wandered off it, so that most clicks still find cells.
    Qt::Key camera_key()
    {
        if (pick(2) == 0) {
            if (view.get_camera_x() > CAMERA_WANDER_LIMIT)
                return Qt::Key_A;
            if (view.get_camera_x() < -CAMERA_WANDER_LIMIT)
                return Qt::Key_D;
            if (view.get_camera_y() > CAMERA_WANDER_LIMIT)
                return Qt::Key_W;
            if (view.get_camera_y() < -CAMERA_WANDER_LIMIT)
                return Qt::Key_S;
        }
        return CAMERA_KEYS[pick(4)];
    }

    void press_and_release(Qt::MouseButton button, QPoint at)
    {
        QPoint const global = view.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }

    MainWindow& window;
    GameWidget& view;
    std::mt19937 random;
    std::discrete_distribution<int> kinds;
    QVector<QAbstractButton*> tool_buttons;
    QVector<QAbstractButton*> overlay_buttons;
    QAbstractButton* next_button = nullptr;
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        substitute_interface_font();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // A new city, as every game starts, where money soon runs short and the
    // tools fall back to navigating; and a rich one, where the monkey fills
    // the map, tears it down again and lets homes grow.
    void survives_random_play_data()
    {
        QTest::addColumn<int>("budget");
        QTest::newRow("new city") << City::START_BUDGET;
        QTest::newRow("rich city") << RICH_BUDGET;
    }

    void survives_random_play()
    {
        QFETCH(int, budget);
        unsigned const seed = environment_number("QUILLMERE_MONKEY_SEED", DEFAULT_SEED);
        int const actions = int(environment_number("QUILLMERE_MONKEY_ACTIONS", DEFAULT_ACTIONS));
        qInfo("monkey seed %u, %d actions (replay with QUILLMERE_MONKEY_SEED=%u)", seed, actions,
              seed);

        MainWindow window(make_city(budget));
        for (QTimer* timer : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            timer->stop();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QTimer* timer : window.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!timer->isActive());

        Monkey monkey(window, seed);
        QElapsedTimer clock;
        clock.start();
        int boxes_closed = 0;
        int most_buildings = 0;
        int buildings = count_buildings(*window.get_city());
        int built = 0;
        int removed = 0;
        for (int index = 0; index < actions; ++index) {
            QString const action = monkey.act();
            boxes_closed += monkey.close_information_boxes(index + 1 == actions);
            QString const fault = monkey.fault();
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4")
                                     .arg(seed)
                                     .arg(index)
                                     .arg(action, fault)));
            int const now = count_buildings(*window.get_city());
            built += std::max(now - buildings, 0);
            removed += std::max(buildings - now, 0);
            buildings = now;
            most_buildings = std::max(most_buildings, now);
        }
        QVERIFY(open_message_boxes().isEmpty());
        City const& city = *window.get_city();
        qInfo("survived %d actions in %.1f s: turn %d, budget %d, population %d, %d buildings built "
              "and %d removed, at most %d at once, %d information boxes opened and closed",
              actions, clock.elapsed() / 1000.0, city.get_turn(), city.get_budget(),
              city.get_population(), built, removed, most_buildings, boxes_closed);
        // The play reached the city: a monkey whose clicks did nothing would
        // survive too. A new city's money runs out after a few buildings; the
        // rich one has them to tear down and to ask about.
        QVERIFY(built > 0);
        QVERIFY(city.get_turn() > City::START_TURN);
        if (budget == RICH_BUDGET) {
            QVERIFY(removed > 0);
            QVERIFY(boxes_closed > 0);
        }
    }

private:
    // A new 30 x 30 city, or one with the given budget read from a file.
    City* make_city(int budget)
    {
        if (budget == City::START_BUDGET)
            return new City(GRID_SIZE);
        std::ostringstream text;
        text << GRID_SIZE << '\n' << budget << '\n' << City::START_TURN << '\n';
        for (int cell = 0; cell < GRID_SIZE * GRID_SIZE; ++cell)
            text << "0\n";
        return model_test::city_from_text(text.str()).release();
    }

    static int count_buildings(City const& city)
    {
        int count = 0;
        for (int x = 0; x < city.get_grid_size(); ++x)
            for (int y = 0; y < city.get_grid_size(); ++y)
                count += city.is_empty_at({x, y}) ? 0 : 1;
        return count;
    }
};

QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
