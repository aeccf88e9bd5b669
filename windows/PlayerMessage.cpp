#include "PlayerMessage.h"

#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

namespace {

QString const MESSAGE_BOX_STYLE = QStringLiteral("font: 14pt \"Comic Sans MS\";");

// Forbids a line break between the characters on either side of it.
constexpr QChar WORD_JOINER(0x2060);
constexpr QChar NO_BREAK_SPACE(0x00A0);
// Allows a line break where it stands, and shows nothing.
constexpr QChar ZERO_WIDTH_SPACE(0x200B);

// The text as it reads, without what only steers its wrapping.
QString as_read(QString const& shown)
{
    QString text = shown;
    text.remove(WORD_JOINER);
    text.remove(ZERO_WIDTH_SPACE);
    text.replace(NO_BREAK_SPACE, QLatin1Char(' '));
    return text;
}

// Qt's message box stops growing at some 900 to 1,000 pixels, whatever the
// screen, and would cut off a name wider than that. So, as a last resort,
// such a name may break anywhere; every other name stays whole. The box
// sizes itself anew for the new text.
void break_names_too_wide(QMessageBox* box, QLabel const* label)
{
    int const room = label->width();
    if (label->minimumSizeHint().width() <= room)
        return;
    QFontMetrics const metrics(label->font());
    QString const shown = box->text();
    QString breakable;
    breakable.reserve(shown.size());
    for (int start = 0; start < shown.size();) {
        // A name: characters held together by joiners.
        int end = start + 1;
        while (end + 1 < shown.size() && shown.at(end) == WORD_JOINER)
            end += 2;
        QString name = shown.mid(start, end - start);
        if (metrics.horizontalAdvance(as_read(name)) > room)
            name.replace(WORD_JOINER, ZERO_WIDTH_SPACE);
        breakable += name;
        start = end;
    }
    box->setText(breakable);
}

} // namespace

QMessageBox* open_player_message(QWidget* window, QMessageBox::Icon icon, QString const& text)
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QCoreApplication::translate("PlayerMessage", "Quillmere"));
    box->setStyleSheet(MESSAGE_BOX_STYLE);
    box->setIcon(icon);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    // A screen reader is given the words alone: the joiners between a
    // name's letters could make it spell the name out.
    QLabel* text_label = nullptr;
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == text)
            text_label = label;
    box->open();
    // Found by its text, so a box laid out otherwise keeps its text as set
    // rather than taking the game down.
    if (text_label) {
        break_names_too_wide(box, text_label);
        text_label->setAccessibleName(as_read(text));
    }
    return box;
}

QString path_for_message(QString const& path)
{
    QString const native = QDir::toNativeSeparators(path);
    QChar const separator = QDir::separator();
    QString shown;
    shown.reserve(native.size() * 2);
    for (int i = 0; i < native.size(); ++i) {
        QChar const c = native.at(i);
        shown += c == QLatin1Char(' ') ? NO_BREAK_SPACE : c;
        // Joined to the next character unless either is a separator, where
        // the line may break after the separator.
        if (c != separator && i + 1 < native.size() && native.at(i + 1) != separator)
            shown += WORD_JOINER;
    }
    return shown;
}
