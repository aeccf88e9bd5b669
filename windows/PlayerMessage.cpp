#include "PlayerMessage.h"

#include <QCoreApplication>
#include <QString>

namespace {

QString const MESSAGE_BOX_STYLE = QStringLiteral("font: 14pt \"Comic Sans MS\";");

} // namespace

QMessageBox* make_player_message(QWidget* window, QMessageBox::Icon icon, QString const& text)
{
    auto* box = new QMessageBox(window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QCoreApplication::translate("PlayerMessage", "Quillmere"));
    box->setStyleSheet(MESSAGE_BOX_STYLE);
    box->setIcon(icon);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}
