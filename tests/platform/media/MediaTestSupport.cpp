#include "tests/platform/media/MediaTestSupport.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "tools/mediagen/FrameCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace zm::test {

QString clipPath(const mediagen::ClipSpec& clipSpec)
{
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    EXPECT_FALSE(path.isEmpty()) << clipSpec.fileName().toStdString() << ": " << error.toStdString();
    return path;
}

OpenGraph::OpenGraph(const QString& file) : graph_(FilterGraph::create())
{
    graph_.query<IMediaGraph>()->setAudioSink(QStringLiteral("fakesink"));
    result_ = graph_->RenderFile(file, QString());
}

bool OpenGraph::waitPresented(int timeoutMs)
{
    auto m = media();
    auto* canvas = qobject_cast<Canvas*>(m->videoWidget());
    if (!canvas) return false;
    WaitLoop loop;
    loop.wakeOn(canvas, &Canvas::framePresented);
    return loop.wait(timeoutMs, [&] { return canvas->frameSerial() >= m->presentedFrames(); });
}

int OpenGraph::showAt(double seconds)
{
    if (const HRESULT r = as<IMediaPosition>()->put_CurrentPosition(seconds); failed(r)) {
        ADD_FAILURE() << "put_CurrentPosition(" << seconds << ") failed: " << std::hex << r << " "
                      << takeErrorInfo(r).description.toStdString();
        return -2;
    }
    if (!waitPresented()) return -3;
    return shownNumber();
}

int OpenGraph::shownNumber()
{
    return mediagen::FrameCode::read(media()->lastFrame());
}

bool OpenGraph::holdUntilPlayed(double seconds, int timeoutMs)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto played = [&] {
        double p = -1;
        return succeeded(as<IMediaPosition>()->get_CurrentPosition(&p)) && p >= seconds;
    };
    while (!played()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int> OpenGraph::runAndRead(std::size_t count)
{
    auto m = media();
    auto* canvas = qobject_cast<Canvas*>(m->videoWidget());
    std::vector<int> numbers;
    if (!canvas) return numbers;
    const QMetaObject::Connection reading =
        QObject::connect(canvas, &Canvas::framePresented, [&] { numbers.push_back(shownNumber()); });
    WaitLoop loop;
    loop.wakeOn(canvas, &Canvas::framePresented);
    if (succeeded(as<IMediaControl>()->Run())) loop.wait(10000 + int(count) * 200, [&] { return numbers.size() >= count; });
    as<IMediaControl>()->Pause();
    QObject::disconnect(reading);
    numbers.resize(std::min(numbers.size(), count));
    return numbers;
}

}  // namespace zm::test
