#pragma once

// The nine settings compared one by one, so that a failure names the one that differs.

#include "settings/appearance.h"

#include <QTest>

namespace tellora::test {

inline void compareAppearance(const Appearance &actual, const Appearance &expected)
{
    QCOMPARE(actual.foreColor, expected.foreColor);
    QCOMPARE(actual.backColor, expected.backColor);
    QCOMPARE(actual.fontName, expected.fontName);
    QCOMPARE(actual.fontBold, expected.fontBold);
    QCOMPARE(actual.fontItalic, expected.fontItalic);
    QCOMPARE(actual.fontSize, expected.fontSize);
    QCOMPARE(actual.fontStrikethrough, expected.fontStrikethrough);
    QCOMPARE(actual.fontUnderline, expected.fontUnderline);
    QCOMPARE(actual.lineColor, expected.lineColor);
}

} // namespace tellora::test
