#pragma once
// The process's window handles: integers that stand for widgets at the interfaces (video owner,
// plug-in window, window messages, device contexts). A handle stays valid while its widget
// lives; it is dropped when the widget is destroyed and never given out again.

#include <QImage>

class QWidget;

namespace zm {

class WindowHandles {
public:
    // The widget's handle, registering it on first use.
    static int registerWidget(QWidget* widget);
    // The handle of a registered widget, 0 when it has none.
    static int handleOf(const QWidget* widget);
    // The widget of a handle; null for 0, an unknown handle or a widget that has ended.
    static QWidget* lookup(int handle);
    static void unregister(int handle);

    // Reading a handle as a device context: the video frame shown in that window, without what is
    // drawn over it, at the size it is shown. For a canvas its last presented frame; for another
    // window the frame of the first canvas inside it, else the window's own picture. Null when the
    // handle names no window.
    static QImage frameOf(int handle);
};

}  // namespace zm
