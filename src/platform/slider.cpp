#include "platform/slider.h"

namespace tellora {

Slider::Slider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(1, 16);
    setValue(1);
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    connect(this, &QSlider::valueChanged, this, &Slider::Change);
    connect(this, &QSlider::actionTriggered, this, &Slider::userAction);
}

void Slider::userAction(int action)
{
    if (action == QAbstractSlider::SliderNoAction)
        return;
    // Qt reports the action before it moves the value; move it now so Scroll sees the
    // new value, after the Change it causes.
    setValue(sliderPosition());
    emit Scroll();
}

} // namespace tellora
