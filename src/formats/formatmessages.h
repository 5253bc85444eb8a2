#pragma once

#include <QtGlobal>

namespace tellora::formatmessages {

// Texts of the document readers and writers, in the "FrmEditText" translation context.
inline constexpr char kContext[] = "FrmEditText";

// %1: the file name.
inline constexpr const char *kNotDocument = QT_TRANSLATE_NOOP(
    "FrmEditText", "\"%1\" cannot be read: it is not a document of the kind its name says.");
inline constexpr const char *kEncrypted
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" cannot be read: it is protected by a password. Save it without the "
                        "password and open it again.");
inline constexpr const char *kTooLarge
    = QT_TRANSLATE_NOOP("FrmEditText",
                        "\"%1\" cannot be read: it would unpack to more than 256 MB, or to more than "
                        "100 times its own size.");
// %1: the file name, %2: what was wrong.
inline constexpr const char *kBroken
    = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" cannot be read: it is damaged (%2).");
inline constexpr const char *kBrokenNoDetail
    = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" cannot be read: it is damaged.");
// %1: the file name, %2: the system's reason.
inline constexpr const char *kCannotOpen = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" cannot be opened: %2");
inline constexpr const char *kFileTooLarge
    = QT_TRANSLATE_NOOP("FrmEditText", "\"%1\" cannot be opened: it is larger than 256 MB.");

inline constexpr const char *kWriteFailed
    = QT_TRANSLATE_NOOP("FrmEditText", "the document could not be written.");

} // namespace tellora::formatmessages
