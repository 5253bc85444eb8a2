#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

class QLabel;

namespace tellora {

class OptionChoosers;
class PreviewBox;
class RichTextBox;

// The options dialog: the caller sets rtfMain and picLine and shows it modally; OK
// copies the preview's choices onto them, Cancel and the close box drop them. It writes
// no settings itself.
class DlgOptions : public QDialog {
    Q_OBJECT

public:
    explicit DlgOptions(QWidget *owner = nullptr);
    ~DlgOptions() override;

    RichTextBox *rtfMain = nullptr;
    QWidget *picLine = nullptr;

    // The choosers the buttons open (not owned); by default the ones a person answers.
    void SetChoosers(OptionChoosers *choosers);

protected:
    // The preview is filled from rtfMain and picLine when the dialog is first shown,
    // because the caller sets them after constructing it.
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdFont_Click();
    void cmdBackColor_Click();
    void cmdLineColor_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    std::unique_ptr<OptionChoosers> m_ownChoosers;
    OptionChoosers *m_choosers;
    void showSizeNote(double chosen, double shown);

    PreviewBox *m_txtPreview;
    QLabel *m_lblSizeNote = nullptr;
    QWidget *m_picPreview;
    bool m_loaded = false;
};

} // namespace tellora
