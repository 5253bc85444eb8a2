#include "editor/filedialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tellora {

QString QtFileDialogs::getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                       const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtFileDialogs::getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                                       const QString &filter)
{
    // The dialog adds ".txt" to a name typed without an ending, so that it asks before
    // replacing an existing file of that name; added afterwards, it would replace one unasked.
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void QtFileDialogs::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void QtFileDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace tellora
