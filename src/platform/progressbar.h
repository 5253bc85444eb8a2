#pragma once

#include <QProgressBar>

namespace tellora {

// prgDoc: 0 to 100 with fractional values kept as given (the bar itself shows them at a
// finer internal resolution).
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    float Value() const { return m_value; }
    void SetValue(float percent); // clamped to 0..100 for display only

private:
    float m_value = 0;
};

} // namespace tellora
