#pragma once
// The control's window: the video pane, the control panel (indicator lamp, effect, media and
// position tool bars, tracker) and the read-only description box, and the watchdog timer. It only shows and reports; the control object decides (ZelmarinViewClient).

#include "control/PanelToolBar.h"
#include "control/TrackerSlider.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <array>

namespace zm::control {

class ZelmarinViewClient {
public:
    virtual void viewResized() = 0;
    virtual void videoMouseDown(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual void effectButtonClicked() = 0;
    virtual void mediaButtonClicked(const QString& key) = 0;
    virtual void positionButtonClicked(const QString& key) = 0;
    virtual void trackerScrolled() = 0;
    virtual void trackerChanged() = 0;
    virtual void watchdogTick() = 0;

protected:
    ~ZelmarinViewClient() = default;
};

class ZelmarinView : public QWidget {
public:
    explicit ZelmarinView(QWidget* parent = nullptr);

    void setClient(ZelmarinViewClient* client) { client_ = client; }
    void detach() { client_ = nullptr; }

    // Tool-bar buttons carry their key (data) and picture index (property "image").
    static QString keyOf(const QAction* button);
    static void setButton(QAction* button, const QString& key, int image, const QString& toolTip);
    static int imageOf(const QAction* button);
    void showLamp(bool red);
    bool lampIsRed() const { return lampRed_; }
    // One tick of the watchdog timer.
    void tick()
    {
        if (client_) client_->watchdogTick();
    }

    QWidget* picVideo = nullptr;
    QWidget* picControl = nullptr;
    QLabel* imgIndicator = nullptr;
    PanelToolBar* tlbEffectCtrl = nullptr;
    PanelToolBar* tlbMediaCtrl = nullptr;
    PanelToolBar* tlbPosCtrl = nullptr;
    QAction* effectButton = nullptr;
    std::array<QAction*, 2> mediaButtons{};
    std::array<QAction*, 4> positionButtons{};
    TrackerSlider* sldTracker = nullptr;
    QLineEdit* txtDescription = nullptr;
    QTimer* timer = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    PanelToolBar* makeBar(int width);
    void buildPanel();

    ZelmarinViewClient* client_ = nullptr;
    bool lampRed_ = false;
};

}  // namespace zm::control
