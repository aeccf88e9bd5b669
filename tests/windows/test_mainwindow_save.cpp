// Saving from the game window: the dialog's path gets exactly the city file,
// a cancelled dialog writes nothing, and a save that cannot be written is
// reported while the game goes on with the same city.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The worked example of the city file: a 2 x 2 city at turn 5 with budget 64,
// a house of 19 residents, a clinic and a silver mine.
QByteArray const SMALL_CITY = "2\n64\n5\n5 19\n1\n3\n0\n";

QByteArray read_all(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestMainWindowSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepare_window_tests(); }
    void init();
    void cleanup();

    void save_writes_city_file_and_reports_nothing();
    void saving_again_rewrites_the_file();
    void cancelled_dialog_writes_nothing();
    void failed_save_is_reported_and_game_goes_on_data();
    void failed_save_is_reported_and_game_goes_on();

private:
    // Clicks "Save City" with the dialog answered by the given function and
    // returns the dialog's caption and filter as the player saw them.
    QStringList save_through_dialog(std::function<void(QFileDialog&)> answer);
    QList<QMessageBox*> message_boxes() const { return window->findChildren<QMessageBox*>(); }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindowSave::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QString const path = write_file(*folder, QStringLiteral("loaded.txt"), SMALL_CITY);
    window = std::make_unique<MainWindow>(new City(path.toStdString()));
    window->show();
}

void TestMainWindowSave::cleanup()
{
    window.reset();
    folder.reset();
}

QStringList TestMainWindowSave::save_through_dialog(std::function<void(QFileDialog&)> answer)
{
    QStringList seen;
    answer_next_file_dialog([&seen, answer](QFileDialog& dialog) {
        seen << dialog.windowTitle() << dialog.nameFilters();
        answer(dialog);
    });
    window->findChild<QAbstractButton*>(QStringLiteral("btn_save_game"))->click();
    return seen;
}

void TestMainWindowSave::save_writes_city_file_and_reports_nothing()
{
    QString const target = folder->filePath(QStringLiteral("saved.txt"));
    QStringList const seen = save_through_dialog([&](QFileDialog& dialog) { accept_path(dialog, target); });

    QCOMPARE(seen, (QStringList{"Save City", "Text Files(*.txt)"}));
    QCOMPARE(read_all(target), SMALL_CITY);
    QVERIFY(message_boxes().isEmpty());
}

void TestMainWindowSave::saving_again_rewrites_the_file()
{
    QString const target = folder->filePath(QStringLiteral("saved.txt"));
    save_through_dialog([&](QFileDialog& dialog) { accept_path(dialog, target); });
    window->findChild<QAbstractButton*>(QStringLiteral("btn_next"))->click();

    // The dialog's own "replace it?" question is the toolkit's; skip past it.
    save_through_dialog([&](QFileDialog& dialog) { force_path(dialog, target); });
    QByteArray const second = read_all(target);
    QVERIFY2(second.startsWith("2\n"), second.constData());
    QCOMPARE(second.split('\n').value(2), QByteArray("6"));
    QCOMPARE(second.count('\n'), SMALL_CITY.count('\n'));
    QVERIFY(message_boxes().isEmpty());
}

void TestMainWindowSave::cancelled_dialog_writes_nothing()
{
    save_through_dialog(cancel);

    QDir const dir(folder->path());
    QCOMPARE(dir.entryList(QDir::Files), QStringList{"loaded.txt"});
    QVERIFY(message_boxes().isEmpty());
    QCOMPARE(window->get_city()->get_turn(), 5);
}

void TestMainWindowSave::failed_save_is_reported_and_game_goes_on_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << "missing/city.txt";
    QTest::newRow("existing folder") << "folder";
    QTest::newRow("under a plain file") << "loaded.txt/city.txt";
}

void TestMainWindowSave::failed_save_is_reported_and_game_goes_on()
{
    QFETCH(QString, target);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("folder")));
    QString const path = folder->filePath(target);
    City* const city = window->get_city();

    save_through_dialog([&](QFileDialog& dialog) { force_path(dialog, path); });

    QList<QMessageBox*> const boxes = message_boxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox& box = *boxes.front();
    QCOMPARE(box.windowTitle(), QStringLiteral("Quillmere"));
    QCOMPARE(box.text(), QStringLiteral("The city could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
    QVERIFY(box.isVisible());
    // Nothing half-written beside the loaded file.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"loaded.txt"});
    QCOMPARE(read_all(folder->filePath(QStringLiteral("loaded.txt"))), SMALL_CITY);

    // The box does not stop the game: the same city ticks and takes turns.
    QVERIFY(window->isVisible());
    QCOMPARE(window->get_city(), city);
    window->main_loop();
    window->findChild<QAbstractButton*>(QStringLiteral("btn_next"))->click();
    QCOMPARE(city->get_turn(), 6);

    box.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(message_boxes().isEmpty());
}

QTEST_MAIN(TestMainWindowSave)
#include "test_mainwindow_save.moc"
