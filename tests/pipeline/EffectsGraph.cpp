/*
 * Sets up the graph that pipeline tests drive: a generated uncompressed clip, a filter graph whose
 * audio goes to "fakesink", and, when asked for, the effects filter made through the class
 * registry and added to the graph. Tests call render with the clip and then showAt, which pauses,
 * seeks, waits until the canvas has presented a frame for that seek, and returns the media layer's
 * last frame. The destructor stops the graph.
 */
#include "tests/pipeline/EffectsGraph.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/ui/Canvas.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zmtest {

using namespace zm;

QString effectsClip()
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviRaw;
    clipSpec.frames = 100;
    clipSpec.width = 160;
    clipSpec.height = 120;
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) qWarning("clip: %s", qPrintable(error));
    return path;
}

// `done` is checked before the clock, so a condition that is already true returns at once; each
// turn processes events for at most 10 ms.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

EffectsGraph::EffectsGraph(bool withFilter) : graph(FilterGraph::create())
{
    media = graph.query<IMediaGraph>();
    media->setAudioSink(QStringLiteral("fakesink"));
    if (!withFilter) return;
    ClassRegistry::createObject(QString::fromLatin1(ProgID_ZmEffectsFilter), IUnknown::iid, filterObject.put());
    filter = filterObject.query<IZmFilter>();
    // The filter is only added when the created object answers IBaseFilter; `filter` may still be
    // set when it is not.
    if (auto asFilter = filterObject.query<IBaseFilter>()) graph->AddFilter(asFilter.get(), QStringLiteral("Zelmarin Effect Filter"));
}

EffectsGraph::~EffectsGraph()
{
    if (graph) graph.query<IMediaControl>()->Stop();
}

bool EffectsGraph::render(const QString& clip)
{
    // An empty path gives false without asking the graph to render.
    return !clip.isEmpty() && succeeded(graph->RenderFile(clip, QString()));
}

QImage EffectsGraph::showAt(double seconds)
{
    graph.query<IMediaControl>()->Pause();
    auto* canvas = qobject_cast<Canvas*>(media->videoWidget());
    if (!canvas) return {};
    // The serial before the seek; the wait needs a later serial that has also caught up with the
    // media layer's count of presented frames.
    const std::uint64_t before = canvas->frameSerial();
    if (failed(graph.query<IMediaPosition>()->put_CurrentPosition(seconds))) return {};
    // Handed to the window at once or by a queued call; frames still on their way from before
    // the seek are dropped, and no longer counted as presented.
    if (!waitFor([&] { return canvas->frameSerial() > before && canvas->frameSerial() >= media->presentedFrames(); })) return {};
    return media->lastFrame();
}

}  // namespace zmtest
