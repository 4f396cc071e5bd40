#pragma once
// The control's pictures: the eight 16 x 16 tool-bar pictures (1 run, 2 stop, 3 pause, 4 to
// front, 5 backwards, 6 forwards, 7 to end, 8 effects) and the two 24 x 24 lamps.

#include <QIcon>
#include <QPixmap>

namespace zm::control {

QIcon toolPicture(int index);
QPixmap lampPicture(bool red);

}  // namespace zm::control
