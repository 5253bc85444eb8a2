#pragma once

#include <QString>

namespace tellora {

class SettingsStore;

// The script file last opened or saved, kept between runs (section "Files" of the
// settings file), so the file dialogs start where the user works, never in the program's
// own folder (/usr/bin once installed), and Save offers the script's own name.
class RecentScript {
public:
    // store: where the last file is kept; none keeps it for this run only.
    explicit RecentScript(SettingsStore *store = nullptr);

    void remember(const QString &path);
    QString lastFile() const { return m_lastFile; }

    // The folder of the last file while it exists, else Documents while it exists, else home.
    QString startFolder(const QString &documents, const QString &home) const;
    // That folder with the last file's name, its ending made one Save can write (.txt
    // unless it already is one); just the folder when no file was used yet.
    QString saveSuggestion(const QString &documents, const QString &home) const;

    // A name typed without any ending is saved as text: "speech" becomes "speech.txt".
    static QString withTextEnding(const QString &path);

private:
    SettingsStore *m_store;
    QString m_lastFile;
};

} // namespace tellora
