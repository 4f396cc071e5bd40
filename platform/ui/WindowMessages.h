#pragma once
// Window messages for windows named by their handles (WindowHandles): a message is a number with
// two pointer-sized parameters, delivered synchronously through the window's chain of procedures.
// A procedure may replace the window's procedure (subclassing) and pass what it does not handle
// to the one it replaced. Windows also carry named properties. User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace zm {

constexpr unsigned kWmPaint = 0x000F;
constexpr unsigned kWmUser = 0x0400;

using WindowProcedure =
    std::function<std::intptr_t(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam)>;

class WindowMessages {
public:
    // Synchronous: runs the window's procedure chain on this thread (a registered QEvent type sent
    // with QCoreApplication::sendEvent to the widget of the handle); 0 when the handle names no window.
    static std::intptr_t send(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    // Replaces the window's procedure, returns the one replaced (a default procedure that hands
    // paint to the widget and ignores the rest, the first time). Once a window has a procedure,
    // the widget's own paint events go through the chain as kWmPaint too: a procedure that does
    // not pass kWmPaint on keeps the widget from painting (its background is still filled).
    // Empty for a handle that names no window.
    static WindowProcedure subclass(int window, WindowProcedure procedure);

    // Window properties by name (SetProp/GetProp/RemoveProp); they end with the window.
    static void setProperty(int window, const std::string& name, void* value);
    static void* property(int window, const std::string& name);
    static void* removeProperty(int window, const std::string& name);

    // The colour the window's background is filled with before it paints (its class brush).
    static void setBackground(int window, int red, int green, int blue);

    // The message number of the event type that carries messages (registered once per process).
    static int eventType();
};

}  // namespace zm
