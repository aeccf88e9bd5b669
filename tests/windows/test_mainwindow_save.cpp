// Saving from the game window: the dialog's path gets exactly the city file,
// a name typed without a suffix gets ".txt", a cancelled dialog writes
// nothing, and a save that does not end safely on the disk is reported, with
// the system's reason, while the game goes on with the same city.

#include "City.h"
#include "WindowTestSupport.h"
#include "MainWindow.h"
#include "PlayerMessage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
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
    void name_without_suffix_gets_txt_data();
    void name_without_suffix_gets_txt();
    void cancelled_dialog_writes_nothing();
    void failed_save_is_reported_and_game_goes_on_data();
    void failed_save_is_reported_and_game_goes_on();
    void paths_break_only_after_separators_data();
    void paths_break_only_after_separators();
    void save_outcome_is_told_data();
    void save_outcome_is_told();

private:
    // Clicks "Save City" with the dialog answered by the given function and
    // returns the dialog's caption, filter and confirming button as the
    // player saw them.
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
        if (auto const* buttons = dialog.findChild<QDialogButtonBox*>())
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    seen << button->text();
        answer(dialog);
    });
    window->findChild<QAbstractButton*>(QStringLiteral("btn_save_game"))->click();
    return seen;
}

void TestMainWindowSave::save_writes_city_file_and_reports_nothing()
{
    QString const target = folder->filePath(QStringLiteral("saved.txt"));
    QStringList const seen = save_through_dialog([&](QFileDialog& dialog) { accept_path(dialog, target); });

    QCOMPARE(seen, (QStringList{"Save City", "Text Files(*.txt)", "&Save"}));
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

void TestMainWindowSave::name_without_suffix_gets_txt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("replace");
    QTest::newRow("no suffix") << "mycity" << "mycity.txt" << true;
    QTest::newRow("blanks, no suffix") << "my new city" << "my new city.txt" << true;
    QTest::newRow(".txt") << "mycity.txt" << "mycity.txt" << true;
    QTest::newRow("another suffix") << "mycity.backup" << "mycity.backup" << true;
    QTest::newRow("a dot in the name") << "my.city" << "my.city" << true;
    QTest::newRow("a dotted folder") << "v1.2/mycity" << "v1.2/mycity.txt" << true;
    // The ".txt" file exists: replaced only when the player says so.
    QTest::newRow("a dotted folder, replacing") << "v1.2/old" << "v1.2/old.txt" << true;
    QTest::newRow("a dotted folder, not replacing") << "v1.2/old" << "v1.2/old.txt" << false;
}

// Typed into the real dialog and confirmed with its Save button.
void TestMainWindowSave::name_without_suffix_gets_txt()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, replace);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("v1.2")));
    write_file(*folder, QStringLiteral("v1.2/old.txt"), "older");
    QString asked;
    save_through_dialog([&](QFileDialog& dialog) {
        // Answers the question about replacing a file, if one comes while
        // the dialog is still there.
        QTimer::singleShot(0, &dialog, [&] {
            if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = question->text();
                question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
            // The question may be the dialog's own, which, told not to
            // replace, stays open for another name; the player gives up.
            QTimer::singleShot(0, &dialog, [&dialog] {
                if (dialog.isVisible())
                    dialog.reject();
            });
        });
        accept_path(dialog, folder->filePath(typed));
    });

    QCOMPARE(read_all(folder->filePath(written)), replace ? SMALL_CITY : QByteArray("older"));
    QCOMPARE(QFile::exists(folder->filePath(typed)), typed == written);
    QCOMPARE(asked, typed.endsWith(QStringLiteral("old")) ? QStringLiteral("old.txt already exists.\nDo you want to replace it?")
                                                           : QString());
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
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "missing/city.txt" << "No such file or directory";
    QTest::newRow("existing folder") << "folder.txt" << "Is a directory";
    QTest::newRow("under a plain file") << "loaded.txt/city.txt" << "Not a directory";
    // A folder's name that reads like markup is shown as typed.
    QTest::newRow("markup in a missing folder's name") << "<b>saves</b> &amp;/city.txt" << "No such file or directory";
    // One byte over the longest name a Linux filesystem holds, 255 bytes:
    // the message names the file whole.
    QTest::newRow("a name of 256 bytes") << QString(252, QLatin1Char('a')) + ".txt" << "File name too long";
    QTest::newRow("a name of 256 bytes, two-byte characters")
        << QString(126, QChar(0xE9)) + ".txt" << "File name too long";  // é
}

void TestMainWindowSave::failed_save_is_reported_and_game_goes_on()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("folder.txt")));
    QString const path = folder->filePath(target);
    City* const city = window->get_city();

    save_through_dialog([&](QFileDialog& dialog) { force_path(dialog, path); });

    QList<QMessageBox*> const boxes = message_boxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox& box = *boxes.front();
    QCOMPARE(box.windowTitle(), QStringLiteral("Quillmere"));
    QCOMPARE(box.icon(), QMessageBox::Warning);
    QCOMPARE(as_read(box.text()), QStringLiteral("The city could not be saved to %1.\n\n"
                                                 "The system's answer: %2.\n\n"
                                                 "Any file already there is as it was.")
                                      .arg(QDir::toNativeSeparators(path), reason));
    // A screen reader hears the words alone, not the joiners that keep the
    // path's names whole.
    QAccessibleInterface* const alert = QAccessible::queryAccessibleInterface(&box);
    QStringList heard;
    for (int i = 0; i < alert->childCount(); ++i)
        if (alert->child(i)->role() == QAccessible::StaticText)
            heard << alert->child(i)->text(QAccessible::Name);
    QVERIFY2(heard.contains(as_read(box.text())), qPrintable(heard.join(QLatin1Char('|'))));
    // And is shown as plain text, so a '<' or '&' in a path reads as typed.
    QLabel const* shown = nullptr;
    for (QLabel const* label : box.findChildren<QLabel*>())
        if (label->text() == box.text())
            shown = label;
    QVERIFY(shown != nullptr);
    QCOMPARE(shown->textFormat(), Qt::PlainText);
    // Held up like the load messages: only this window, until OK.
    QVERIFY(box.isVisible());
    QCOMPARE(box.windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), &box);
    // Nothing half-written beside the loaded file, hidden or not.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"loaded.txt"});
    QCOMPARE(read_all(folder->filePath(QStringLiteral("loaded.txt"))), SMALL_CITY);

    // The tick goes on, and after OK so does the game, with the same city.
    QVERIFY(window->isVisible());
    QCOMPARE(window->get_city(), city);
    window->main_loop();
    box.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(message_boxes().isEmpty());
    window->findChild<QAbstractButton*>(QStringLiteral("btn_next"))->click();
    QCOMPARE(city->get_turn(), 6);
}

Q_DECLARE_METATYPE(file_replacement::Result::Outcome)

void TestMainWindowSave::save_outcome_is_told_data()
{
    QTest::addColumn<file_replacement::Result::Outcome>("outcome");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QString const not_saved = QStringLiteral("The city could not be saved to %1.\n\n"
                                             "The system's answer: %2.\n\n"
                                             "Any file already there is as it was.");
    QTest::newRow("a file-size limit")
        << file_replacement::Result::UNCHANGED << EFBIG << not_saved.arg("%1", "File too large");
    QTest::newRow("the file cannot be synced")
        << file_replacement::Result::UNCHANGED << EIO << not_saved.arg("%1", "Input/output error");
    QTest::newRow("only the folder cannot be synced")
        << file_replacement::Result::NOT_SYNCED << EIO
        << QStringLiteral("The city was saved to %1, but the system could not confirm that it is safely on the "
                          "disk.\n\nThe system's answer: Input/output error.\n\n"
                          "The file holds the new city. If the computer loses power or crashes before the disk "
                          "has caught up, the file may be back as it was before this save.");
}

// The text the game window shows for a save's result; how the disk comes to
// give each result is the model's tests' concern.
void TestMainWindowSave::save_outcome_is_told()
{
    QFETCH(file_replacement::Result::Outcome, outcome);
    QFETCH(int, error);
    QFETCH(QString, text);
    QString const path = QStringLiteral("/home/player/my city.txt");

    QCOMPARE(MainWindow::save_outcome_text(path, file_replacement::Result{outcome, error}),
             text.arg(path_for_message(path)));
}

// A path in a message may wrap only after a "/": every other pair of
// neighbouring characters is held together by a word joiner (written "~"
// here), and a blank becomes a no-break space ("_").
void TestMainWindowSave::paths_break_only_after_separators_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("folders and a name") << "/home/ab/c.txt" << "/h~o~m~e/a~b/c~.~t~x~t";
    QTest::newRow("blanks") << "/my city 2.txt" << "/m~y~_~c~i~t~y~_~2~.~t~x~t";
    QTest::newRow("separators side by side") << "//a//" << "//a//";
    QTest::newRow("one character") << "a" << "a";
    QTest::newRow("nothing") << "" << "";
}

void TestMainWindowSave::paths_break_only_after_separators()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    shown.replace(QLatin1Char('~'), QChar(0x2060)).replace(QLatin1Char('_'), QChar(0x00A0));
    QCOMPARE(path_for_message(path), shown);
}

QTEST_MAIN(TestMainWindowSave)
#include "test_mainwindow_save.moc"
