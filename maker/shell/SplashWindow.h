#pragma once
// The splash window shown while the frame loads: one bevelled panel holding the splash picture.

#include "platform/automation/Unknown.h"

#include <QWidget>

namespace zm::maker {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
    // The panel is 4 pixels wider and taller than the picture; the window takes the panel's size.
    static QSize panelSize(QSize picture) { return picture + QSize(4, 4); }

private:
    ComPtr<IUnknown> panel_;
};

}  // namespace zm::maker
