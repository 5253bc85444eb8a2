#include "mainwindow/prompterindicators.h"

#include "mainwindow/frmmain.h"
#include "platform/slider.h"
#include "platform/toolbar.h"

#include <QAccessibleWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>

namespace tellora {

namespace {

QAccessibleInterface *mainWindowAccessible(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<FrmMain *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void PrompterIndicators::installWindowRole()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(mainWindowAccessible);
    }
}

PrompterIndicators::PrompterIndicators(FrmMain &window) : QObject(&window), m_window(window)
{
    installWindowRole();
    // Looked up once: the running state is shown again on every readout change of a step.
    m_start = m_window.findChild<Toolbar *>(QStringLiteral("tlbMain"))->button(QStringLiteral("Start"));
    if (m_start)
        m_start->setCheckable(true); // pressed while running; the command, not the click, decides
    connect(&m_window, &FrmMain::prompterStateChanged, this, &PrompterIndicators::showRunning);
    // A click toggles a checkable button by itself; after the command, it shows the truth.
    connect(m_window.findChild<Toolbar *>(QStringLiteral("tlbMain")), &Toolbar::ButtonClick, this,
            &PrompterIndicators::showRunning);
    auto *slider = m_window.findChild<Slider *>(QStringLiteral("sldSpeed"));
    connect(slider, &Slider::Change, this, &PrompterIndicators::showSpeed);
    slider->setAccessibleDescription(tr("Speed %1 of %2").arg(slider->Value()).arg(slider->Max()));
}

void PrompterIndicators::showRunning()
{
    if (m_start && m_start->isChecked() != m_window.running())
        m_start->setChecked(m_window.running());
}

void PrompterIndicators::showSpeed()
{
    auto *slider = m_window.findChild<Slider *>(QStringLiteral("sldSpeed"));
    const QString text = tr("Speed %1 of %2").arg(slider->Value()).arg(slider->Max());
    slider->setAccessibleDescription(text);
    if (!slider->isVisible() || !m_window.isActiveWindow())
        return;
    // Over the thumb, where the eye already is.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.orientation = slider->orientation();
    const QRect thumb
        = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QToolTip::showText(slider->mapToGlobal(thumb.topLeft()), text, slider);
}

} // namespace tellora
