#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tellora {

class OutputController;

// The talent output's part of the Display panel: open or close the output and set how it
// shows the script. Every change applies at once and is kept.
class OutputPanel : public QWidget {
    Q_OBJECT

public:
    // toggle: what the Open/Close button does (the command, so it acts as the key does).
    OutputPanel(OutputController &controller, std::function<void()> toggle, QWidget *parent = nullptr);

private:
    void refresh();
    void apply();

    OutputController &m_controller;
    QPushButton *m_cmdOutput;
    QLabel *m_lblStatus;
    QComboBox *m_cboScreen;
    QComboBox *m_cboMirror;
    QCheckBox *m_chkLine;
    QDoubleSpinBox *m_spnLeft;
    QDoubleSpinBox *m_spnRight;
    QDoubleSpinBox *m_spnScale;
    QComboBox *m_cboWhenLost;
    bool m_refreshing = false;
};

} // namespace tellora
