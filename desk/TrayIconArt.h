// The notification area's icon: the program's sun with today's Slavic day
// number on it, drawn afresh for every size asked, so it is sharp at any scale.
#pragma once

#include <QIcon>
#include <QImage>

// The sun with `day` (1..41; nothing written for another value) at `size` pixels.
QImage DrawTrayIcon(int day, int size);
// An icon that draws itself at whatever size and pixel ratio it is asked for.
QIcon TrayIcon(int day);
