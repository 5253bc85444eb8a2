#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace tellora {

// The help page in a window of Tellora's own, for a desktop that has no browser to show
// it. One at a time: asking again raises the open one.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    static HelpWindow *showPage(QWidget *owner, const QUrl &page);

    QTextBrowser *browser() const { return m_browser; }

private:
    explicit HelpWindow(QWidget *owner);

    QTextBrowser *m_browser;
};

} // namespace tellora
