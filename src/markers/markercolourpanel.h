#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace tellora {

class MarkingWorkflow;
class OptionChoosers;
class RichTextBox;
class SettingsStore;

// The colour marked stretches take, chosen by the user (the classic blue by default, which
// is hard to read on a dark background), kept in the settings file's [Markers] section and
// given to the existing marks at once. Shown as a section of the Display panel.
class MarkerColourPanel : public QWidget {
    Q_OBJECT

public:
    MarkerColourPanel(MarkingWorkflow &workflow, SettingsStore &store, const RichTextBox &script,
                      QWidget *parent = nullptr);
    ~MarkerColourPanel() override;

    // The stored colour, for the workflow at start-up; the default when none is stored.
    static qint32 storedColour(const SettingsStore &store);

    void setChoosers(OptionChoosers *choosers); // tests answer the colour chooser
    void cmdMarkerColour_Click();
    // Shows the colour and its contrast on the script's background (also on each showing).
    void refresh();

    static constexpr char kSection[] = "Markers";
    static constexpr char kColourKey[] = "Colour";

signals:
    void colourChanged(); // the marks were recoloured
    // The choice applies but could not be stored; the store's lastError() says why.
    void storeFailed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MarkingWorkflow &m_workflow;
    SettingsStore &m_store;
    const RichTextBox &m_script;
    std::unique_ptr<OptionChoosers> m_ownChoosers;
    OptionChoosers *m_choosers;
    QPushButton *m_button;
    QLabel *m_contrast;
};

} // namespace tellora
