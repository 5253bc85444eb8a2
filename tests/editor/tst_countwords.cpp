/*
 * Checks the word count and its caption through tables of rows. A text counts as one word more
 * than it has spaces, with an empty text as zero; line ends, tabs and no-break spaces separate
 * nothing. Each _data slot fills the rows its namesake then runs once per row.
 */
#include "editor/countwords.h"

#include <QTest>

using tellora::CountWords;

class TestCountWords : public QObject {
    Q_OBJECT

private slots:
    void countWords_data();
    void countWords();
    void countsInsideALargerText();
    void wordCountCaption_data();
    void wordCountCaption();
};

void TestCountWords::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one word") << "Hello" << 1;
    QTest::newRow("two words") << "Hello world" << 2;
    // Each space adds one even beside another: two spaces give 2 + 1 = 3.
    QTest::newRow("two spaces between") << "Hello  world" << 3;
    QTest::newRow("leading space") << " Hello" << 2;
    QTest::newRow("trailing space") << "Hello " << 2;
    QTest::newRow("one space") << " " << 2;
    QTest::newRow("three spaces") << "   " << 4;
    QTest::newRow("two lines, no space") << "Hello\r\nworld" << 1;
    // One space on each line makes 2 + 1 = 3, since the CR LF joins "morning" and "dear" into one
    // word.
    QTest::newRow("two lines of two words") << "Good morning\r\ndear viewers" << 3;
    QTest::newRow("tab does not separate") << "Hello\tworld" << 1;
    QTest::newRow("no-break space does not separate") << QString::fromUtf8("Hello\u00A0world") << 1;
    QTest::newRow("non-Latin text") << QString::fromUtf8("Grüße aus Köln 😀") << 4;
}

void TestCountWords::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(CountWords(text), words);
}

void TestCountWords::countsInsideALargerText()
{
    // A view into the middle of a text counts only its own characters.
    const QString text = QStringLiteral("a b c d e f");
    // mid(2, 5) skips "a " and ends before the space after d, so two spaces are in view.
    QCOMPARE(CountWords(QStringView(text).mid(2, 5)), 3); // "b c d"
}

void TestCountWords::wordCountCaption_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<QString>("caption");

    QTest::newRow("nominal: zero") << 0 << " 0 Words";
    QTest::newRow("nominal: one keeps the plural") << 1 << " 1 Words";
    QTest::newRow("nominal: no group separator") << 1234567 << " 1234567 Words";
}

void TestCountWords::wordCountCaption()
{
    QFETCH(qint32, count);
    QFETCH(QString, caption);
    QCOMPARE(tellora::wordCountCaption(count), caption);
}

QTEST_GUILESS_MAIN(TestCountWords)
#include "tst_countwords.moc"
