#pragma once

#include <QIcon>

// The game's icon in every size it is drawn in, the same pictures the desktop
// menu shows, so the windows and the menu entry look alike.
QIcon application_icon();
