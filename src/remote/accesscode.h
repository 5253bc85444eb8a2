#pragma once

#include <QByteArray>
#include <QString>

class QRandomGenerator;

namespace tellora {

// The remote's access code: what a phone types once and a tool sends as its bearer token.
// Codes are compared after normalising, so "abcd-EFGH" and "ABCDEFGH" are the same code:
// blanks and hyphens (the grouping shown to the user) drop out, letters become capitals.
namespace accesscode {

// 26 symbols from 32 (Crockford's alphabet: no I, L, O or U to misread): 130 bits.
inline constexpr int kGeneratedLength = 26;
inline constexpr int kMinimumLength = 16;
inline constexpr int kMaximumLength = 256;

QByteArray normalise(QByteArrayView code);

// A usable code once normalised: 16 to 256 characters of A-Z, 0-9, '_', '.' or '~', so it
// travels unchanged in a header and in a WebSocket subprotocol name.
bool isAcceptable(QByteArrayView code);

QByteArray generate(QRandomGenerator &random);

// Groups of four for reading aloud or typing: "ABCD-EFGH-...".
QString grouped(const QByteArray &code);

// Compares normalised codes in time that depends only on the presented code's length,
// never on where the first difference lies.
bool matches(const QByteArray &expected, QByteArrayView presented);

} // namespace accesscode

// Reads the code kept at path, or makes and keeps a new one there. The file is created
// with owner-only permissions from its first byte (never widened later) and renamed into
// place, so no other user can ever read it. A file others can read, or one that does not
// hold an acceptable code, is replaced by a new code. Empty on failure, with the reason
// in *error.
QByteArray loadOrCreateAccessCode(const QString &path, QRandomGenerator &random, QString *error);
// Makes a new code at path the same way, whatever was there.
QByteArray replaceAccessCode(const QString &path, QRandomGenerator &random, QString *error);

} // namespace tellora
