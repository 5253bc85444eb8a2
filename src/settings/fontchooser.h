#pragma once

#include "settings/optionchoosers.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tellora {

// One step that chooses the font, its effects and the text colour (Qt's own font dialog
// has no colour). Opened with the seven values; Choice() gives them back as the user left
// them: a value the user did not touch comes back exactly as given, so a face the system
// lacks, a fractional size or a system colour survive an untouched OK.
class FontChooser : public QDialog {
    Q_OBJECT

public:
    // colourChooser answers the colour button (not owned).
    FontChooser(const FontChoice &initial, OptionChoosers &colourChooser, QWidget *parent = nullptr);

    FontChoice Choice() const { return m_choice; }

    // The families the system has, each once, sorted.
    static QStringList installedFamilies();

private:
    void cboFontName_Changed(int index);
    void spnFontSize_Changed(double points);
    void chkEffect_Toggled();
    void cmdColor_Click();
    void showSample();

    FontChoice m_choice;
    OptionChoosers &m_colourChooser;
    QComboBox *m_name;
    QLabel *m_used;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_strikethrough;
    QCheckBox *m_underline;
    QPushButton *m_colour;
    QLabel *m_sample;
};

} // namespace tellora
