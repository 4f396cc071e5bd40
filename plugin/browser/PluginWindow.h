#pragma once
// The procedure of the plug-in window: paints nothing over the grey background (the viewing
// control's window covers it) and turns the converter's notifications into browser calls.

#include <cstdint>

namespace zm::npplugin {

std::intptr_t pluginWindowProc(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

}  // namespace zm::npplugin
