#pragma once
// The frame-number trace: a switch file holds a window handle, and every painted frame then
// writes "fm:<time index> " into that window's caption. Only windows of this process's handle
// registry can be named; the switch file's path is a setting.

#include <QString>
#include <cstdint>
#include <functional>

namespace zm::pipeline {

class TraceSwitch {
public:
    // The switch file: setting ZmFilter/TraceSwitchFile, default "c:\tracelog.bug" (drive C
    // through the path model's roots).
    static QString switchFile();
    // The handle named by the switch file, 0 when there is no switch file or it names nothing.
    static std::int32_t readHandle(const QString& file);
    // "fm:42 " for time index 42.
    static QString caption(std::int32_t timeIndex);
    // The trace for the engine, or an empty function when the trace is off.
    static std::function<void(std::int32_t)> fromSettings();
};

}  // namespace zm::pipeline
