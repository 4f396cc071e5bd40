#pragma once
// MultiPanels: shows one of the panels a host hands over inside a captioned frame, and slides
// from one to another, step by step on its timer (or on the host's, through OuterTimerTick).

#include "interfaces/Fieldbox.h"
#include "platform/ui/ControlObject.h"
#include "widgets/fieldbox/MultiPanelsView.h"
#include "widgets/fieldbox/SlideModel.h"

#include <QTimer>

namespace zm::controls {

class MultiPanels : public ControlObject<MultiPanels, _MultiPanels, MultiPanelsView> {
public:
    MultiPanels();
    ~MultiPanels() override;

    bool Enabled() override { return enabled_; }
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    HRESULT AddItem(const Variant& newItem, const QString& panelCaption) override;
    std::int16_t SelectedPanel() override { return std::int16_t(model_.selected()); }
    HRESULT SetSelectedPanel(std::int16_t index) override;
    void OuterTimerTick() override;
    bool WidthUniform() override { return model_.widthUniform; }
    HRESULT SetWidthUniform(bool value) override;
    bool HeightUniform() override { return model_.heightUniform; }
    HRESULT SetHeightUniform(bool value) override;
    Variant ShiftingStep() override { return Variant(std::int16_t(model_.steps)); }
    HRESULT SetShiftingStep(const Variant& steps) override;
    std::int32_t Interval() override { return interval_; }
    HRESULT SetInterval(std::int32_t ms) override;
    void ShowPanel(std::int16_t index) override;
    std::int16_t Direction() override { return model_.direction; }
    void SetDirection(std::int16_t direction) override;
    bool TimerEnabled() override { return timerEnabled_; }
    void SetTimerEnabled(bool enabled) override;

    HRESULT InitNew() override;
    HRESULT Load(PropertyBag& bag) override;
    HRESULT Save(PropertyBag& bag) override;

    const SlideModel& model() const { return model_; }
    // Whether the control's timer is running (enabled with a non-zero interval).
    bool timerRunning() const { return timer_.isActive(); }

    // A whole number of steps from 1 to 32767, or the error of the value.
    static HRESULT stepsOf(const Variant& value, int& out);

    static const DispatchTable<MultiPanels>& dispatchTable();
    static QString typeName() { return QStringLiteral("MultiPanels"); }

private:
    void resized();
    void apply();
    void tick();
    void updateTimer();
    HRESULT designTimeOnly() const;

    SlideModel model_;
    std::vector<QPointer<QWidget>> panels_;
    std::vector<QPointer<QWidget>> homes_;  // each panel's parent before it was handed over
    bool enabled_ = false;
    std::int32_t interval_ = 100;  // the timer's design value; a bag without "Interval" gives 0
    bool timerEnabled_ = false;
    QTimer timer_;
};

}  // namespace zm::controls
