#pragma once

#include <QMessageBox>

class QString;
class QWidget;

// A box that tells the player what went wrong with a file, in the game's
// look: the game's title and font, an icon, and the text as plain text, so a
// path holding '<' or '&' reads as typed. The box belongs to the given window
// and deletes itself when closed; the caller shows it, modeless with show()
// or holding up only its window with open().
QMessageBox* make_player_message(QWidget* window, QMessageBox::Icon icon, QString const& text);
