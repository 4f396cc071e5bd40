/*
 * Implements MultiPanels. It takes other controls' windows as panels into its view's tray and
 * keeps their sizes and the selection in model_. After each change, apply has the view present the
 * model with the panels. Either the QTimer or OuterTimerTick, when that timer is off, advances a
 * slide one step per tick. The uniform and step settings refuse puts in user mode, and
 * SelectedPanel refuses them at design time. The destructor hands each panel back to its former
 * parent.
 */
#include "widgets/fieldbox/MultiPanels.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/ControlErrors.h"

#include <cmath>

namespace zm::controls {

namespace {
// The upper bound of Interval in milliseconds; Load replaces stored values outside 0 to this with
// 0.
constexpr std::int32_t kMaxInterval = 65535;
}

MultiPanels::MultiPanels() : ControlObject(kMultiPanelsEvents)
{
    auto* v = new MultiPanelsView;
    v->setResized([this] { resized(); });
    setView(v);
    // The interval is set but the timer is not started; only updateTimer starts it.
    timer_.setInterval(interval_);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    // Sizes the model to the view now rather than waiting for the first resize.
    resized();
}

MultiPanels::~MultiPanels()
{
    // Stopped first so that no tick runs while the control is being destroyed.
    timer_.stop();
    // The panels are the host's windows: give them back rather than destroy them with the tray.
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        QWidget* panel = panels_[i];
        // AddItem appends to homes_ and panels_ together, so index i names the same panel in both.
        // A panel that had no parent stays in the tray.
        if (panel && homes_[i]) {
            panel->hide();
            panel->setParent(homes_[i]);
        }
    }
}

void MultiPanels::resized()
{
    if (!view()) return;
    const double tpp = twipsPerPixel();
    // The model works in twips, so pixel sizes are converted with the current twips-per-pixel.
    model_.resize(toTwips(view()->width(), tpp), toTwips(view()->height(), tpp));
    apply();
}

void MultiPanels::apply()
{
    if (view()) view()->present(model_, panels_);
}

void MultiPanels::tick()
{
    // A tick outside a slide changes nothing and skips the repaint.
    if (!model_.sliding()) return;
    model_.step();
    apply();
}

void MultiPanels::updateTimer()
{
    // An interval of 0 stops the timer, as on the original platform, instead of firing on every
    // turn of the event loop.
    if (timerEnabled_ && interval_ > 0) {
        // setInterval restarts an active timer with the new interval, so start is needed only when
        // the timer was stopped.
        timer_.setInterval(interval_);
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
}

HRESULT MultiPanels::designTimeOnly() const { return raiseControlError(kPutAtRunTime, typeName()); }

// Converts a variant to a 16-bit step count of at least 1 and passes conversion errors on. For
// example, 3 gives out 3, while 0 returns kInvalidPropertyValue and leaves out as it was.
HRESULT MultiPanels::stepsOf(const Variant& value, int& out)
{
    std::int16_t steps = 0;
    const HRESULT r = value.toInteger(steps);
    if (failed(r)) return r;
    if (steps < 1) return kInvalidPropertyValue;
    out = steps;
    return S_OK;
}

void MultiPanels::SetEnabled(bool enabled)
{
    enabled_ = enabled;  // stored only
    markChanged("Enabled");
}

void MultiPanels::Refresh()
{
    if (!view()) return;
    view()->frame()->update();
    const int selected = model_.selected();
    // SelectedPanel counts from 1, so panel n is panels_[n - 1]. With 0 or an out-of-range value,
    // only the frame is repainted.
    if (selected >= 1 && selected <= int(panels_.size()) && panels_[std::size_t(selected - 1)]) panels_[std::size_t(selected - 1)]->update();
}

HRESULT MultiPanels::AddItem(const Variant& newItem, const QString& panelCaption)
{
    // The item must expose IControlWidget with a window; anything else raises a type mismatch.
    const ComPtr<IControlWidget> item = newItem.asUnknown().query<IControlWidget>();
    QWidget* panel = item ? item->widget() : nullptr;
    if (!panel) return raiseControlError(VBE_TYPE_MISMATCH, typeName());
    // The control's own window cannot become one of its panels.
    if (!view() || panel == view() || panel->isAncestorOf(view())) return raiseControlError(VBE_INVALID_CALL, typeName());
    const double tpp = twipsPerPixel();
    // The former parent is recorded before setParent replaces it, so the destructor can return the
    // panel.
    homes_.emplace_back(panel->parentWidget());
    panels_.emplace_back(panel);
    panel->setParent(view()->tray());
    // The model keeps the panel's size as it was when added, converted to twips.
    model_.addPanel(toTwips(panel->width(), tpp), toTwips(panel->height(), tpp), panelCaption);
    apply();
    return S_OK;
}

HRESULT MultiPanels::SetSelectedPanel(std::int16_t index)
{
    if (!userMode()) return raiseControlError(kPutAtDesignTime, typeName());
    // The change is marked and shown only when select returns true.
    if (model_.select(index)) {
        markChanged("SelectedPanel");
        apply();
    }
    return S_OK;
}

void MultiPanels::OuterTimerTick()
{
    // OuterTimerTick steps only while the internal timer is off, so the two never both drive a
    // slide.
    if (!timerEnabled_) tick();
}

HRESULT MultiPanels::SetWidthUniform(bool value)
{
    // WidthUniform, HeightUniform and ShiftingStep accept puts only at design time.
    if (userMode()) return designTimeOnly();
    model_.widthUniform = value;
    markChanged("WidthUniform");
    return S_OK;
}

HRESULT MultiPanels::SetHeightUniform(bool value)
{
    if (userMode()) return designTimeOnly();
    model_.heightUniform = value;
    markChanged("HeightUniform");
    return S_OK;
}

HRESULT MultiPanels::SetShiftingStep(const Variant& steps)
{
    if (userMode()) return designTimeOnly();
    int s = 1;
    const HRESULT r = stepsOf(steps, s);
    if (failed(r)) return raiseControlError(r, typeName());
    model_.steps = s;
    markChanged("ShiftingStep");
    return S_OK;
}

HRESULT MultiPanels::SetInterval(std::int32_t ms)
{
    // 0 is accepted and, through updateTimer, stops the timer.
    if (ms < 0 || ms > kMaxInterval) return raiseControlError(kInvalidPropertyValue, typeName());
    interval_ = ms;
    updateTimer();
    markChanged("Interval");
    return S_OK;
}

void MultiPanels::ShowPanel(std::int16_t index)
{
    if (model_.showPanel(index)) apply();
}

void MultiPanels::SetDirection(std::int16_t direction)
{
    // An out-of-range direction is ignored here, whereas Load maps one to 0.
    if (direction < 0 || direction > 3) return;
    model_.direction = direction;
    markChanged("Direction");
}

void MultiPanels::SetTimerEnabled(bool enabled)
{
    // The timer runs only when this is set and the interval is above 0, so either put can start or
    // stop it.
    timerEnabled_ = enabled;
    updateTimer();
    markChanged("TimerEnabled");
}

HRESULT MultiPanels::InitNew()
{
    // InitNew leaves interval_ and timerEnabled_ at their current values.
    model_.direction = 0;
    enabled_ = false;
    model_.setSelected(0);
    model_.widthUniform = model_.heightUniform = true;
    model_.steps = 1;
    model_.endSlide();
    clearChanged();
    return S_OK;
}

HRESULT MultiPanels::Load(PropertyBag& bag)
{
    enabled_ = bag.read("Enabled", Variant(false)).asBoolean();
    model_.setSelected(bag.read("SelectedPanel", Variant(std::int16_t(0))).asInteger());
    model_.widthUniform = bag.read("WidthUniform", Variant(true)).asBoolean(true);
    model_.heightUniform = bag.read("HeightUniform", Variant(true)).asBoolean(true);
    int steps = 1;
    // A bad stored ShiftingStep falls back to 1 instead of failing the load.
    model_.steps = succeeded(stepsOf(bag.read("ShiftingStep", Variant(std::int16_t(1))), steps)) ? steps : 1;
    const std::int32_t interval = bag.read("Interval", Variant(0)).asLong();
    interval_ = interval >= 0 && interval <= kMaxInterval ? interval : 0;
    const std::int16_t direction = bag.read("Direction", Variant(std::int16_t(0))).asInteger();
    model_.direction = direction >= 0 && direction <= 3 ? direction : 0;
    timerEnabled_ = bag.read("TimerEnabled", Variant(false)).asBoolean();
    // The timer follows the loaded Interval and TimerEnabled before the model is applied.
    updateTimer();
    if (view()) {
        // The model's caption is the view's object name, not a stored property.
        model_.setCaption(view()->objectName());
        model_.setFrameHeight(toTwips(view()->height(), twipsPerPixel()));
    }
    // Any slide is ended before apply, so the loaded selection shows in place.
    model_.endSlide();
    apply();
    clearChanged();
    return S_OK;
}

HRESULT MultiPanels::Save(PropertyBag& bag)
{
    bag.write("Enabled", Variant(enabled_), Variant(false));
    bag.write("SelectedPanel", Variant(SelectedPanel()), Variant(std::int16_t(0)));
    bag.write("WidthUniform", Variant(model_.widthUniform), Variant(true));
    bag.write("HeightUniform", Variant(model_.heightUniform), Variant(true));
    // ShiftingStep() already returns a Variant, so it is written as it is.
    bag.write("ShiftingStep", ShiftingStep(), Variant(std::int16_t(1)));
    bag.write("Interval", Variant(interval_), Variant(0));
    bag.write("Direction", Variant(model_.direction), Variant(std::int16_t(0)));
    bag.write("TimerEnabled", Variant(timerEnabled_), Variant(false));
    clearChanged();
    return S_OK;
}

const DispatchTable<MultiPanels>& MultiPanels::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = MultiPanelsDispId;
    // A function-local static: the table is built on the first call and then reused.
    static const DispatchTable<MultiPanels> table{
        {D::Enabled, "Enabled", K::PropertyGet, T::Boolean, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.Enabled()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyPut, T::Boolean, {}, [](MultiPanels& c, Args& a, Variant&) { c.SetEnabled(a[0].asBoolean()); return S_OK; }},
        {D::Refresh, "Refresh", K::Method, T::Empty, {}, [](MultiPanels& c, Args&, Variant&) { c.Refresh(); return S_OK; }},
        {D::AddItem, "AddItem", K::Method, T::Empty, {ParamSpec{T::Variant, true, false, "NewItem"}, ParamSpec{T::String, true, false, "panelCaption"}},
         [](MultiPanels& c, Args& a, Variant&) { return c.AddItem(a[0], a[1].asString()); }},
        {D::SelectedPanel, "SelectedPanel", K::PropertyGet, T::Integer, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.SelectedPanel()); return S_OK; }},
        {D::SelectedPanel, "SelectedPanel", K::PropertyPut, T::Integer, {}, [](MultiPanels& c, Args& a, Variant&) { return c.SetSelectedPanel(a[0].asInteger()); }},
        {D::OuterTimerTick, "OuterTimerTick", K::Method, T::Empty, {}, [](MultiPanels& c, Args&, Variant&) { c.OuterTimerTick(); return S_OK; }},
        {D::WidthUniform, "WidthUniform", K::PropertyGet, T::Boolean, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.WidthUniform()); return S_OK; }},
        {D::WidthUniform, "WidthUniform", K::PropertyPut, T::Boolean, {}, [](MultiPanels& c, Args& a, Variant&) { return c.SetWidthUniform(a[0].asBoolean()); }},
        {D::HeightUniform, "HeightUniform", K::PropertyGet, T::Boolean, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.HeightUniform()); return S_OK; }},
        {D::HeightUniform, "HeightUniform", K::PropertyPut, T::Boolean, {}, [](MultiPanels& c, Args& a, Variant&) { return c.SetHeightUniform(a[0].asBoolean()); }},
        {D::ShiftingStep, "ShiftingStep", K::PropertyGet, T::Variant, {}, [](MultiPanels& c, Args&, Variant& r) { r = c.ShiftingStep(); return S_OK; }},
        {D::ShiftingStep, "ShiftingStep", K::PropertyPut, T::Variant, {}, [](MultiPanels& c, Args& a, Variant&) { return c.SetShiftingStep(a[0]); }},
        {D::Interval, "Interval", K::PropertyGet, T::Long, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.Interval()); return S_OK; }},
        {D::Interval, "Interval", K::PropertyPut, T::Long, {}, [](MultiPanels& c, Args& a, Variant&) { return c.SetInterval(a[0].asLong()); }},
        {D::ShowPanel, "ShowPanel", K::Method, T::Variant, {ParamSpec{T::Integer, true, false, "PanelIndex"}},
         [](MultiPanels& c, Args& a, Variant& r) {
             // An index that showPanel rejects changes nothing, and the method always yields an
             // empty variant.
             c.ShowPanel(a[0].asInteger());
             r = Variant();
             return S_OK;
         }},
        {D::Direction, "Direction", K::PropertyGet, T::Integer, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.Direction()); return S_OK; }},
        {D::Direction, "Direction", K::PropertyPut, T::Integer, {}, [](MultiPanels& c, Args& a, Variant&) { c.SetDirection(a[0].asInteger()); return S_OK; }},
        {D::TimerEnabled, "TimerEnabled", K::PropertyGet, T::Boolean, {}, [](MultiPanels& c, Args&, Variant& r) { r = Variant(c.TimerEnabled()); return S_OK; }},
        {D::TimerEnabled, "TimerEnabled", K::PropertyPut, T::Boolean, {}, [](MultiPanels& c, Args& a, Variant&) { c.SetTimerEnabled(a[0].asBoolean()); return S_OK; }},
    };
    return table;
}

}  // namespace zm::controls
