#include "platform/progressbar.h"

#include "core/rounding.h"

#include <algorithm>

namespace tellora {

// The bar runs 0..10000 inside, so hundredths of a percent show.
constexpr int kSteps = 10000;

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(false);
}

void ProgressBar::SetValue(float percent)
{
    m_value = percent;
    const double shown = percent >= 0 ? std::min(double(percent), 100.0) : 0.0; // NaN gives 0
    setValue(roundToInt32(shown * (kSteps / 100)));
}

} // namespace tellora
