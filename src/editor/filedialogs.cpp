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
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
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
