/*
 * Lets window tests drive the real game windows and file dialogs from one thread. A test queues an
 * answer, then triggers the blocking dialog; a polling timer runs inside the dialog's own event
 * loop and hands the dialog to the answer, which must end it. Setup problems stop the whole
 * executable through qFatal, while the reading helpers return strings for the test to compare.
 */
#include "WindowTestSupport.h"

#include "InterfaceFont.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int DIALOG_POLL_MS = 10;
// Five seconds: far longer than any dialog takes to open offscreen.
constexpr int DIALOG_POLL_LIMIT = 500;

} // namespace

void prepare_window_tests()
{
    substitute_interface_font();
    QApplication::setQuitOnLastWindowClosed(false);
}

QString write_file(QTemporaryDir const& folder, QString const& name, QByteArray const& text)
{
    QString const path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the test file %s", qPrintable(path));
    return path;
}

QByteArray empty_city_text(int grid_size, int budget, int turn)
{
    // Size 2, budget 64 and turn 5 give "2\n64\n5\n" followed by four "0\n" lines, one per cell.
    QByteArray text = QByteArray::number(grid_size) + '\n' + QByteArray::number(budget) + '\n' +
                      QByteArray::number(turn) + '\n';
    for (int cell = 0; cell < grid_size * grid_size; ++cell)
        text += "0\n";
    return text;
}

void answer_next_file_dialog(std::function<void(QFileDialog&)> answer)
{
    auto* poll = new QTimer;
    // The counter lives on the heap because the lambda is not mutable and could not change a
    // captured int.
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, polls, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without a dialog the 500th tick falls through: the timer ends and the answer is never
        // called.
        if (dialog == nullptr && ++*polls < DIALOG_POLL_LIMIT)
            return;
        // Stopped before answering, since an answer may open a nested event loop, such as a
        // replace question, where another tick would answer twice.
        poll->stop();
        poll->deleteLater();
        if (dialog != nullptr)
            answer(*dialog);
    });
    poll->start(DIALOG_POLL_MS);
}

namespace {

void type_path(QFileDialog& dialog, QString const& path)
{
    // An absolute path typed into the name field is taken as it stands.
    auto* name_field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name_field == nullptr)
        qFatal("the file dialog has no name field");
    name_field->setText(path);
}

} // namespace

void accept_path(QFileDialog& dialog, QString const& path)
{
    type_path(dialog, path);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* const confirm = buttons != nullptr ? buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave
                                                                          ? QDialogButtonBox::Save
                                                                          : QDialogButtonBox::Open)
                                                    : nullptr;
    // Clicking a disabled button does nothing, which would leave the dialog blocking the test.
    if (confirm == nullptr || !confirm->isEnabled())
        qFatal("the file dialog offers no button to confirm %s", qPrintable(path));
    confirm->click();
}

void force_path(QFileDialog& dialog, QString const& path)
{
    type_path(dialog, path);
    // QFileDialog narrows done() to protected, so the call goes through QDialog; accept() and its
    // checks are bypassed.
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
}

void cancel(QFileDialog& dialog) { dialog.reject(); }

QList<MainWindow*> open_game_windows()
{
    QList<MainWindow*> games;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* game = qobject_cast<MainWindow*>(widget); game != nullptr && game->isVisible())
            games.append(game);
    }
    return games;
}

void close_game_windows()
{
    for (MainWindow* game : open_game_windows())
        game->close();
    // Deferred deletions otherwise wait for an event loop, so they are delivered here, for every
    // object that has one pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString style_of(QWidget const& parent, char const* object_name)
{
    auto* widget = parent.findChild<QWidget*>(QLatin1String(object_name));
    // The marker keeps a missing widget from passing as one with an empty style sheet.
    return widget != nullptr ? widget->styleSheet() : QStringLiteral("<no widget %1>").arg(object_name);
}

QString as_read(QString const& shown)
{
    QString text = shown;
    text.remove(QChar(0x2060));
    text.remove(QChar(0x200B));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

QString button_fault(QAbstractButton const& button)
{
    QString const name = button.objectName();
    if (button.width() < button.sizeHint().width() || button.height() < button.sizeHint().height())
        return QStringLiteral("%1 is squeezed").arg(name);
    // The raw text is measured, so a mnemonic's "&" counts towards the width.
    if (button.fontMetrics().horizontalAdvance(button.text()) > button.contentsRect().width())
        return QStringLiteral("%1 cuts its text").arg(name);
    // A button that is not shown has an empty visible region, so it is reported here too.
    if (button.visibleRegion() != QRegion(button.rect()))
        return QStringLiteral("%1 is partly hidden").arg(name);
    return QString();
}
