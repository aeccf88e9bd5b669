#include "PlayerMessage.h"

#include <QChar>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QString>

namespace {

QString const MESSAGE_BOX_STYLE = QStringLiteral("font: 14pt \"Comic Sans MS\";");

// Forbids a line break between the characters on either side of it.
constexpr QChar WORD_JOINER(0x2060);
constexpr QChar NO_BREAK_SPACE(0x00A0);

// The text as it reads, without what only steers its wrapping.
QString as_read(QString const& shown)
{
    QString text = shown;
    text.remove(WORD_JOINER);
    text.replace(NO_BREAK_SPACE, QLatin1Char(' '));
    return text;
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
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text() == text)
            label->setAccessibleName(as_read(text));
    box->open();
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
