/*
 * Starts the program in order: the single-instance check, the splash, the frame and its
 * configuration, the component check, then the frame's load and showing.
 */
#include "maker/shell/MakerStartup.h"

#include "maker/shell/ComponentCheck.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/SingleInstance.h"
#include "maker/shell/SplashWindow.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"

namespace zm::maker {

QString commandLinePath(const QStringList& arguments)
{
    // Arguments after the program name are joined by spaces, so {"maker", "My", "Clip.zmf"} gives
    // "My Clip.zmf".
    return arguments.mid(1).join(QLatin1Char(' '));
}

StartResult startMaker(const QString& commandLine, SingleInstance& instance, const std::function<void(FrameWindow&)>& configure)
{
    StartResult result;
    if (!instance.acquire()) {
        // The running copy is left alone and this command line is dropped.
        msgBox(kSecondInstanceText, vbOKOnly, kAppTitle);
        return result;
    }
    auto splash = std::make_unique<SplashWindow>();
    splash->show();
    Pump::run();

    auto frame = std::make_unique<FrameWindow>();
    if (configure) configure(*frame);
    // configure has already run; on failure the frame is never shown, is destroyed as startMaker
    // returns, and the exit code is 1.
    if (!CheckComponents()) {
        result.exitCode = 1;
        return result;
    }
    frame->loadSequence(commandLine);
    splash.reset();
    frame->show();
    result.frame = std::move(frame);
    return result;
}

}  // namespace zm::maker
