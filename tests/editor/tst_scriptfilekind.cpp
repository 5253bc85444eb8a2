/*
 * Checks the rules that sort script files by name, decide which names may be saved to, and word
 * the count caption. The last three characters of a name decide, in any case and with or without a
 * dot. No file is created, so the answers come from the names alone.
 */
#include "editor/scriptfilekind.h"

#include <QTest>

using tellora::ScriptFileKind;

class TstScriptFileKind : public QObject {
    Q_OBJECT

private slots:
    void kindFromLastThreeCharacters_data();
    void kindFromLastThreeCharacters();
    void saveAcceptsOnlyTxtEndings_data();
    void saveAcceptsOnlyTxtEndings();
    void wordCountCaption_data();
    void wordCountCaption();
};

void TstScriptFileKind::kindFromLastThreeCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptFileKind>("kind");

    QTest::newRow("nominal: .txt") << "/home/me/script.txt" << ScriptFileKind::Text;
    QTest::newRow("nominal: capitals TXT") << "/home/me/SCRIPT.TXT" << ScriptFileKind::Text;
    QTest::newRow("nominal: mixed case TxT") << "notes.TxT" << ScriptFileKind::Text;
    // No dot is needed: the last three characters are "txt", and that is enough.
    QTest::newRow("nominal: txt without a dot") << "/tmp/notestxt" << ScriptFileKind::Text;
    QTest::newRow("nominal: .doc") << "/home/me/speech.doc" << ScriptFileKind::WordDocument;
    QTest::newRow("nominal: capitals DOC") << "SPEECH.DOC" << ScriptFileKind::WordDocument;
    QTest::newRow("nominal: doc without a dot") << "adoc" << ScriptFileKind::WordDocument;
    // The last three characters are "ocx", so a .docx does not pass for a .doc.
    QTest::newRow("robustness: .docx is not doc") << "letter.docx" << ScriptFileKind::Unsupported;
    QTest::newRow("robustness: .rtf") << "letter.rtf" << ScriptFileKind::Unsupported;
    QTest::newRow("robustness: txt inside the name only") << "a.txt.bak" << ScriptFileKind::Unsupported;
    // The ending is taken from the whole path's tail, here "ile", so a folder's name has no say.
    QTest::newRow("robustness: folder named .txt") << "/x.txt/file" << ScriptFileKind::Unsupported;
    // The name is not trimmed: its last three characters are "xt " with the space.
    QTest::newRow("robustness: trailing space") << "a.txt " << ScriptFileKind::Unsupported;
    // Too short to hold an ending; such names, and the empty one, must give Unsupported rather
    // than read before the start.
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
    // A .doc has a kind of its own in scriptFileKind(), but that does not make it a name to save
    // to.
    QTest::newRow("robustness: .doc is not saved to") << "/tmp/out.doc" << false;
    // Ends in "ext", not "txt", although the ending looks like a text file's.
    QTest::newRow("robustness: .text") << "/tmp/out.text" << false;
}

void TstScriptFileKind::saveAcceptsOnlyTxtEndings()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(tellora::isTextFileName(name), accepted);
}

void TstScriptFileKind::wordCountCaption_data()
{
    // The column type must match what the rows stream in: plain int literals fit qint32, other
    // integer types would stop the test.
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QString>("caption");

    // The leading space is part of the caption, and the comparison is exact.
    QTest::newRow("nominal: zero") << 0 << " 0 Words";
    QTest::newRow("nominal: one keeps the plural") << 1 << " 1 Words";
    // The digits must stay together, so a number formatted with a locale's separators, such as
    // 1,234,567, would fail here.
    QTest::newRow("nominal: no group separator") << 1234567 << " 1234567 Words";
}

void TstScriptFileKind::wordCountCaption()
{
    QFETCH(qint32, count);
    QFETCH(QString, caption);
    QCOMPARE(tellora::wordCountCaption(count), caption);
}

QTEST_GUILESS_MAIN(TstScriptFileKind)
#include "tst_scriptfilekind.moc"
