/*
 * Checks how a file's name alone decides its kind, once for reading and once for saving; no file
 * is opened, so the paths need not exist. Two rules meet here: txt and doc count as the last three
 * characters, with or without a dot, while the other kinds need a real extension in the last part
 * of the path. Capitals make no difference to either. The save tables also fix that some kinds
 * which can be read are not offered for saving.
 */
#include "files/scriptfilekind.h"

#include <QTest>

using tellora::ScriptFileKind;

class TstScriptFileKind : public QObject {
    Q_OBJECT

private slots:
    void kindFromLastThreeCharacters_data();
    void kindFromLastThreeCharacters();
    void saveAcceptsOnlyTxtEndings_data();
    void saveAcceptsOnlyTxtEndings();
    void formattedSaveKinds_data();
    void formattedSaveKinds();
};

void TstScriptFileKind::kindFromLastThreeCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptFileKind>("kind");

    QTest::newRow("nominal: .txt") << "/home/me/script.txt" << ScriptFileKind::Text;
    QTest::newRow("nominal: capitals TXT") << "/home/me/SCRIPT.TXT" << ScriptFileKind::Text;
    QTest::newRow("nominal: mixed case TxT") << "notes.TxT" << ScriptFileKind::Text;
    // The last three characters are "txt", and that is enough: the missing dot does not matter for
    // this kind.
    QTest::newRow("nominal: txt without a dot") << "/tmp/notestxt" << ScriptFileKind::Text;
    QTest::newRow("nominal: .doc") << "/home/me/speech.doc" << ScriptFileKind::WordDocument;
    QTest::newRow("nominal: capitals DOC") << "SPEECH.DOC" << ScriptFileKind::WordDocument;
    QTest::newRow("nominal: doc without a dot") << "adoc" << ScriptFileKind::WordDocument;
    // The last three characters are "ocx", so the doc rule does not catch it and the extension
    // decides.
    QTest::newRow("robustness: .docx is not doc") << "letter.docx" << ScriptFileKind::OfficeDocument;
    QTest::newRow("formatted: .DOCX") << "LETTER.DOCX" << ScriptFileKind::OfficeDocument;
    // Ends in "ocx" and has no extension, so neither rule applies, unlike "adoc" above.
    QTest::newRow("formatted: docx needs its dot") << "letterdocx" << ScriptFileKind::Unsupported;
    QTest::newRow("formatted: .odt") << "a.odt" << ScriptFileKind::OpenDocument;
    QTest::newRow("formatted: .md") << "notes.md" << ScriptFileKind::Markdown;
    QTest::newRow("formatted: .html") << "page.html" << ScriptFileKind::Html;
    QTest::newRow("formatted: .Htm") << "page.Htm" << ScriptFileKind::Html;
    // A search for the last dot in the whole path would find "odt/notes"; the folder's dot must
    // not count.
    QTest::newRow("formatted: dot in the folder only") << "/a.odt/notes" << ScriptFileKind::Unsupported;
    QTest::newRow("formatted: .rtf") << "letter.rtf" << ScriptFileKind::RichText;
    QTest::newRow("robustness: .pdf") << "letter.pdf" << ScriptFileKind::Unsupported;
    QTest::newRow("robustness: txt inside the name only") << "a.txt.bak" << ScriptFileKind::Unsupported;
    QTest::newRow("robustness: folder named .txt") << "/x.txt/file" << ScriptFileKind::Unsupported;
    // The space is part of the name: the last three characters are "xt ", and nothing is trimmed
    // first.
    QTest::newRow("robustness: trailing space") << "a.txt " << ScriptFileKind::Unsupported;
    // Taking three characters from a name of two must neither fail nor match.
    QTest::newRow("robustness: shorter than three") << "xt" << ScriptFileKind::Unsupported;
    QTest::newRow("robustness: empty") << "" << ScriptFileKind::Unsupported;
}

void TstScriptFileKind::kindFromLastThreeCharacters()
{
    QFETCH(QString, name);
    QFETCH(ScriptFileKind, kind);
    QCOMPARE(tellora::scriptFileKind(name), kind);
}

void TstScriptFileKind::saveAcceptsOnlyTxtEndings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("nominal: .txt") << "/tmp/out.txt" << true;
    QTest::newRow("nominal: .TXT") << "/tmp/OUT.TXT" << true;
    QTest::newRow("nominal: txt without a dot") << "/tmp/outtxt" << true;
    QTest::newRow("robustness: no extension") << "/tmp/out" << false;
    QTest::newRow("robustness: .doc is not saved to") << "/tmp/out.doc" << false;
    // Ends in "ext", so it is refused although it looks like a text file.
    QTest::newRow("robustness: .text") << "/tmp/out.text" << false;
}

void TstScriptFileKind::saveAcceptsOnlyTxtEndings()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(tellora::isTextFileName(name), accepted);
    // Both functions must agree on a text name. A refused name proves less, since it may still be
    // of another kind that can be saved, so it is not put to saveFileKind here.
    if (accepted)
        QCOMPARE(tellora::saveFileKind(name), tellora::SaveFileKind::Text);
}

void TstScriptFileKind::formattedSaveKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<tellora::SaveFileKind>("kind");
    QTest::newRow(".odt") << "/tmp/out.odt" << tellora::SaveFileKind::OpenDocument;
    QTest::newRow(".ODT") << "/tmp/OUT.ODT" << tellora::SaveFileKind::OpenDocument;
    QTest::newRow(".html") << "/tmp/out.html" << tellora::SaveFileKind::Html;
    QTest::newRow(".htm") << "/tmp/out.htm" << tellora::SaveFileKind::Html;
    // The save side keeps the same dot rule as reading: "outtxt" is accepted, "outodt" is not.
    QTest::newRow("odt needs its dot") << "/tmp/outodt" << tellora::SaveFileKind::Unsupported;
    // The reading table above gives .docx and .md kinds of their own, so the two enums must not be
    // mapped one to one.
    QTest::newRow(".docx is read, not written") << "/tmp/out.docx" << tellora::SaveFileKind::Unsupported;
    QTest::newRow(".md is read, not written") << "/tmp/out.md" << tellora::SaveFileKind::Unsupported;
}

void TstScriptFileKind::formattedSaveKinds()
{
    QFETCH(QString, name);
    QFETCH(tellora::SaveFileKind, kind);
    QCOMPARE(tellora::saveFileKind(name), kind);
}

QTEST_GUILESS_MAIN(TstScriptFileKind)
#include "tst_scriptfilekind.moc"
