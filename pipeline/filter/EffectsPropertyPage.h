#pragma once
// The effects filter's property page: shows and applies the effect choice, the timing values
// and the content file through the filter's IIPEffect.

#include "interfaces/ZmFilter.h"

#include <QPointer>

namespace zm::pipeline {

class EffectsPageWidget;

class EffectsPropertyPage : public ComObject<IPropertyPage> {
public:
    ~EffectsPropertyPage() override;

    HRESULT SetObject(IUnknown* object) override;
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Deactivate() override;
    HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT Apply() override;

    // Whole 100-nanosecond units of a decimal seconds text (its leading number), back in seconds.
    static double toWholeTicks(const QString& seconds);

private:
    void readFromFilter();
    void showValues();
    void browse();
    void markDirty();

    ComPtr<IIPEffect> effect_;
    QPointer<EffectsPageWidget> widget_;
    bool dirty_ = false;
    bool initialised_ = false;
    std::int32_t effectId_ = 1011;
    double start_ = 0;
    double length_ = 0;
    QString contentName_;
};

}  // namespace zm::pipeline
