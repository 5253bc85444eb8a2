#pragma once

#include <QString>

class QWidget;

namespace tellora {

// What the Edit Text window asks of the desktop's file dialogs and message boxes, so that
// tests can answer in their place. The file dialogs return the chosen full path, or an
// empty name when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter)
        = 0;
    virtual QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter)
        = 0;
    // A notice with the information icon and an OK button.
    virtual void information(QWidget *parent, const QString &title, const QString &text) = 0;
    // A failure, with the warning icon and an OK button.
    virtual void warning(QWidget *parent, const QString &title, const QString &text) = 0;
};

// QFileDialog and QMessageBox. The save dialog gives a name without an ending ".txt" and
// asks before replacing an existing file.
class QtFileDialogs : public FileDialogs {
public:
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter) override;
    void information(QWidget *parent, const QString &title, const QString &text) override;
    void warning(QWidget *parent, const QString &title, const QString &text) override;
};

} // namespace tellora
