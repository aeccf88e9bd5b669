#pragma once

#include <QString>

#include <functional>

class MainWindow;
class QAbstractButton;
class QFileDialog;
class QTemporaryDir;
class QWidget;

// Helpers shared by the window tests: cities from small files, answering the
// blocking file dialogs, and finding the windows the game opens by itself.

// Once per test executable: the interface font stand-in and no quitting
// when a test closes the last game window.
void prepare_window_tests();

// Writes text into a file of the folder and returns its absolute path.
QString write_file(QTemporaryDir const& folder, QString const& name, QByteArray const& text);

// A city file with the given size, budget and turn and only empty cells.
QByteArray empty_city_text(int grid_size, int budget, int turn = 1);

// The static QFileDialog functions block in a loop of their own, so the answer
// is queued before the button is clicked: it runs once the dialog is open.
void answer_next_file_dialog(std::function<void(QFileDialog&)> answer);

// Answers: type the path and press the dialog's Save/Open button, or take the
// path without the dialog's own checks (it would step into a folder or ask
// before overwriting), or cancel.
void accept_path(QFileDialog& dialog, QString const& path);
void force_path(QFileDialog& dialog, QString const& path);
void cancel(QFileDialog& dialog);

// The game windows open right now, and the closing of all of them (each is
// deleted on closing).
QList<MainWindow*> open_game_windows();
void close_game_windows();

// Read the widget's style sheet, for the highlighted-button checks.
QString style_of(QWidget const& parent, char const* object_name);

// A message as the player reads it: the invisible word joiners that keep a
// path's names from wrapping and the invisible spaces that let an overlong
// one wrap dropped, and its no-break spaces as spaces.
QString as_read(QString const& shown);

// What keeps the button from showing whole: squeezed below the size its text
// and picture need, its text wider than its inside, or part of it hidden by
// the window's edge or another widget; empty when nothing does.
QString button_fault(QAbstractButton const& button);
