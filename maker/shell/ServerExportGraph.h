#pragma once
// The export graph of the graph server (ZelFilGraph, created through the class registry): its
// media control, position, event, video window and streaming-export settings.

#include "interfaces/ZelServer.h"
#include "maker/shell/ExportGraph.h"

namespace zm::maker {

class ServerExportGraph : public ExportGraph {
public:
    ServerExportGraph();
    ~ServerExportGraph() override;

    HRESULT put_Settings(const ExportSettings& settings) override;
    HRESULT put_ZelmarinFilename(const QString& path) override;
    std::int32_t MakerRenderFile(const QString& video) override;
    void showIn(QWidget* preview) override;
    double Duration() override;
    HRESULT put_CurrentPosition(double seconds) override;
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    void GetState(std::int32_t msTimeout) override;
    std::int32_t Positon() override;
    bool ended() override;
    void release() override;

private:
    ComPtr<IZelFilGraph> rmFilGraph;
    ComPtr<IZelMediaControl> rmMediaControl;
    ComPtr<IMediaPosition> rmMediaPosition;
    ComPtr<IMediaEvent> rmMediaEvent;
    ComPtr<IAMtoRM> rmFilter;
    ComPtr<IVideoWindow> rmVideoWindow;
    bool ended_ = false;
};

}  // namespace zm::maker
