#include "mainwindow/windowplacement.h"

#include "core/twips.h"
#include "layout/windowfit.h"
#include "mainwindow/frmmain.h"
#include "platform/toolbar.h"
#include "settings/conversions.h"
#include "settings/settingsstore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace tellora {

namespace {
const QString kSection = QStringLiteral("Window");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kMaximized = QStringLiteral("Maximized");

constexpr float kDesignedWidth = 8880; // twips, the designed client size
constexpr float kDesignedHeight = 6465;
constexpr float kPanelHeight = 915;
constexpr float kGap = 50;
constexpr float kDesignedPrompter = 4960; // the prompter area of the designed window
constexpr float kMinimumPrompter = 1500; // a few lines of script at the default size
constexpr int kMaximisedCode = 2;

WindowParts partsOf(const FrmMain &window)
{
    WindowParts parts;
    const auto *toolbar = window.findChild<Toolbar *>(QStringLiteral("tlbMain"));
    const QStringList keys = toolbar->keys();
    for (const QString &key : keys)
        parts.toolbarButton = parts.toolbarButton.expandedTo(toolbar->button(key)->sizeHint());
    parts.buttons = int(keys.size());
    parts.panelHeight = twipsToPixels(kPanelHeight);
    parts.gap = twipsToPixels(kGap);
    parts.prompterHeight = twipsToPixels(kDesignedPrompter);
    parts.designed = QSize(twipsToPixels(kDesignedWidth), twipsToPixels(kDesignedHeight));
    // The frame is known once the window has been shown; a usual title bar until then.
    const QSize frame = window.frameGeometry().size() - window.size();
    parts.frame = frame.isEmpty() ? QSize(8, 40) : frame;
    return parts;
}

std::optional<int> number(const SettingsStore &store, const QString &key)
{
    const std::optional<qint32> value = toInt32(store.read(kSection, key));
    return value ? std::optional<int>(*value) : std::nullopt;
}
} // namespace

WindowPlacement::WindowPlacement(FrmMain &window, SettingsStore &store)
    : QObject(&window), m_window(window), m_store(store)
{
    connect(&m_window, &FrmMain::closing, this, &WindowPlacement::remember);
}

void WindowPlacement::placeBeforeShow()
{
    const WindowParts parts = partsOf(m_window);
    m_window.setMinimumSize(minimumClientSize(parts, twipsToPixels(kMinimumPrompter)));
    const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

    const auto left = number(m_store, kLeft), top = number(m_store, kTop);
    const auto width = number(m_store, kWidth), height = number(m_store, kHeight);
    if (left && top && width && height && *width > 0 && *height > 0) {
        // Checked against every screen there is now: the one it was on may be gone.
        const QRect remembered(*left, *top, *width, *height);
        for (const QScreen *candidate : QGuiApplication::screens()) {
            if (stillOnScreen(remembered, candidate->availableGeometry())) {
                m_window.setGeometry(remembered);
                if (toTruth(m_store.read(kSection, kMaximized)).value_or(false))
                    m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
                return;
            }
        }
    }
    const WindowFit fit = firstWindowFit(parts, available);
    m_window.setGeometry(fit.client);
    if (fit.maximised)
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowPlacement::remember()
{
    // The size to come back to is the restored one; full screen is a mode, not a place.
    const QRect normal
        = m_window.normalGeometry().isValid() ? m_window.normalGeometry() : m_window.geometry();
    const bool maximised
        = m_window.fullScreen() ? m_window.savedWindowState() == kMaximisedCode : m_window.isMaximized();
    const SettingsBatch batch(m_store); // one write of the file for the five keys
    m_store.write(kSection, kLeft, QString::number(normal.x()));
    m_store.write(kSection, kTop, QString::number(normal.y()));
    m_store.write(kSection, kWidth, QString::number(normal.width()));
    m_store.write(kSection, kHeight, QString::number(normal.height()));
    m_store.write(kSection, kMaximized, truthText(maximised));
}

} // namespace tellora
