#pragma once

#include "display/mirrormode.h"

#include <QStringList>
#include <QWidget>

class QComboBox;

namespace tellora {

class ScriptSurface;
class SettingsStore;

// The Display panel: a small tool window of the main window with the settings of the
// prompter area as shown (the mirror for beam-splitter glass). The mirror is kept in the
// settings file's own [Display] section and applied when the panel is made.
class FrmDisplay : public QWidget {
    Q_OBJECT

public:
    FrmDisplay(ScriptSurface &surface, SettingsStore &store, QWidget *owner);

    MirrorMode mirror() const;
    void setMirror(MirrorMode mode); // shows it, keeps it, updates the control
    void cycleMirror();
    void showPanel();
    // Another part's settings of what is shown, under a title of their own (the panel owns it).
    void addSection(const QString &title, QWidget *section);

    // The mirror modes' captions for a choice list, in MirrorMode order (the index is the mode).
    static QStringList mirrorModeCaptions();

    static constexpr char kSection[] = "Display";
    static constexpr char kMirrorKey[] = "Mirror";

private:
    ScriptSurface &m_surface;
    SettingsStore &m_store;
    QComboBox *m_cboMirror;
};

} // namespace tellora
