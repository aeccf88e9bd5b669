#pragma once

#include <QMessageBox>

class QString;
class QWidget;

// A box that tells the player what went wrong with a file, in the game's
// look: the game's title and font, an icon, and the text as plain text, so a
// path holding '<' or '&' reads as typed, and a name too wide for the
// widest box Qt makes broken over lines rather than cut off. Every such box
// is opened the same way: window-modal, it holds up only the window it belongs
// to until the player has read it, while the game's tick goes on. The box
// deletes itself when closed.
QMessageBox* open_player_message(QWidget* window, QMessageBox::Icon icon, QString const& text);

// A file path as the messages show it: with the system's separators, and
// able to wrap only after a "/", never inside a folder's or file's name
// (but for a name too wide for any box, see above). The name's characters
// are held together by invisible word joiners, and its blanks are no-break
// spaces.
QString path_for_message(QString const& path);
