#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tellora {

// A slim strip that says a document is being read and moves while it is (a busy bar),
// for conversions that run beside the event loop. Hidden when nothing is being read.
class ConversionPanel : public QWidget {
    Q_OBJECT

public:
    explicit ConversionPanel(QWidget *parent = nullptr);

    // Shows "Reading "name"…"; screen readers hear it as the panel's name too.
    void showReading(const QString &fileName);
    void hideReading();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};

} // namespace tellora
