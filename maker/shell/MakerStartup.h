#pragma once
// The start of the authoring program: the running-copy test, the splash window, the frame's load
// with the component check, and the first document.

#include "maker/shell/FrameWindow.h"

#include <QStringList>

#include <memory>

namespace zm::maker {

class SingleInstance;

struct StartResult {
    std::unique_ptr<FrameWindow> frame;  // empty when the program ends at once
    int exitCode = 0;
};

// The command line after the program name, as one content-file path taken as typed.
QString commandLinePath(const QStringList& arguments);

// Runs the program entry up to showing the frame. `configure` (may be empty) sees the frame
// before it loads, e.g. to choose how its documents and dialogs are made.
StartResult startMaker(const QString& commandLine, SingleInstance& instance,
                       const std::function<void(FrameWindow&)>& configure = {});

}  // namespace zm::maker
