#pragma once

#include <QSlider>

namespace tellora {

// sldSpeed. Change follows every change of Value, the program's included; Scroll follows
// the user's moves of the thumb (mouse or keys on the slider).
class Slider : public QSlider {
    Q_OBJECT

public:
    explicit Slider(QWidget *parent = nullptr);

    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }

signals:
    void Change();
    void Scroll();

private:
    void userAction(int action);
};

} // namespace tellora
