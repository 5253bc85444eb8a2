#pragma once

#include <QDialog>

namespace tellora {

class RichTextBox;

// The options dialog: the caller sets rtfMain and picLine and shows it modally; OK
// copies the preview's choices onto them, Cancel and the close box drop them. It writes
// no settings itself.
class DlgOptions : public QDialog
{
    Q_OBJECT

public:
    explicit DlgOptions(QWidget *owner = nullptr);
    ~DlgOptions() override;

    RichTextBox *rtfMain = nullptr;
    QWidget *picLine = nullptr;
};

} // namespace tellora
