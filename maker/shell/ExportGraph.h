#pragma once
// What the streaming export does with its graph: the graph server's export graph, with the effects
// filter, the preview and the two encoding renderers. The program's graph is ServerExportGraph;
// tests put a scripted graph in its place.

#include "platform/automation/Types.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace zm::maker {

struct ExportSettings {
    float frameRate = 0;  // handed to the renderers as it is
    std::int32_t speedVsQuality = 100;
    std::int32_t audioCodec = 0;
    QString author;
    QString title;
    QString copyright;
    QString audioPath;  // "$$a.rm"
    QString videoPath;  // "$$v.rm"
};

class ExportGraph {
public:
    virtual ~ExportGraph() = default;
    // Hands the settings over; the output paths last, as the renderers take the settings
    // that hold when their path is set.
    virtual HRESULT put_Settings(const ExportSettings& settings) = 0;
    // The content file the effects filter takes the hotspots from.
    virtual HRESULT put_ZelmarinFilename(const QString& path) = 0;
    // Builds the export graph over the video; the content's result code (0 succeeded).
    virtual std::int32_t MakerRenderFile(const QString& video) = 0;
    // The graph's video window covers `preview`.
    virtual void showIn(QWidget* preview) = 0;
    virtual double Duration() = 0;  // seconds
    virtual HRESULT put_CurrentPosition(double seconds) = 0;
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual void GetState(std::int32_t msTimeout) = 0;
    // The encoder's position in milliseconds.
    virtual std::int32_t Positon() = 0;
    // Whether the graph reported the end of its stream, or an error that ended it.
    virtual bool ended() = 0;
    // Hides the preview and releases the graph's interfaces.
    virtual void release() = 0;
};

using ExportGraphFactory = std::function<std::unique_ptr<ExportGraph>()>;

}  // namespace zm::maker
