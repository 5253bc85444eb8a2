/*
 * Makes, checks, compares and stores the remote's access code. Codes read from the file or
 * presented by a client are normalised first, so case and grouping do not matter. Loading returns
 * the stored code if it passes the checks and otherwise falls through to replacement. Replacement
 * writes a temporary file and renames it over the path, so a reader finds either the old content
 * or the complete new code.
 */
#include "remote/accesscode.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tellora {

namespace accesscode {

namespace {
// Has to keep exactly 32 symbols, because generate() draws indexes 0 to 31.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

bool allowedSymbol(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '~';
}
} // namespace

// Drops blanks, tabs and hyphens and capitalises a to z only. Other characters stay in, so that
// isAcceptable() can reject them: "ab-c!" becomes "ABC!".
QByteArray normalise(QByteArrayView code)
{
    QByteArray result;
    result.reserve(code.size());
    for (char c : code) {
        if (c == ' ' || c == '-' || c == '\t')
            continue;
        result.append(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return result;
}

bool isAcceptable(QByteArrayView code)
{
    // The length is measured after normalising: "ABCD-EFGH-JKMN-PQRS" has 19 characters but counts
    // as 16, which is just enough.
    const QByteArray n = normalise(code);
    if (n.size() < kMinimumLength || n.size() > kMaximumLength)
        return false;
    for (char c : n) {
        if (!allowedSymbol(c))
            return false;
    }
    return true;
}

QByteArray generate(QRandomGenerator &random)
{
    QByteArray code(kGeneratedLength, Qt::Uninitialized);
    for (char &c : code)
        c = kAlphabet[random.bounded(32)];
    return code;
}

QString grouped(const QByteArray &code)
{
    QString text;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // The hyphen goes before a group, never after the last one: 26 symbols give six groups of
        // four and one of two.
        if (i > 0 && i % 4 == 0)
            text += QLatin1Char('-');
        text += QLatin1Char(code.at(i));
    }
    return text;
}

// Expects expected to be normalised already; only the presented code is normalised here.
bool matches(const QByteArray &expected, QByteArrayView presented)
{
    // Cutting the input at 512 bytes bounds the work for an oversized one. The longest code, 256
    // symbols with 63 hyphens, is 319 bytes and still fits.
    const QByteArray given
        = normalise(presented.first(std::min<qsizetype>(presented.size(), kMaximumLength * 2)));
    // Has to come before the loop, which takes the index modulo the expected size.
    if (expected.isEmpty())
        return false;
    // Every byte of the presented code is compared, against a wrapping index into the
    // expected one, and the length difference is folded into the same sum.
    unsigned difference = unsigned(given.size() ^ expected.size());
    // A 26-symbol code sent twice over matches at every wrapped index, but its length leaves 52 ^
    // 26 = 46 in difference, so it is refused.
    for (qsizetype i = 0; i < given.size(); ++i)
        difference |= unsigned(quint8(given.at(i)) ^ quint8(expected.at(i % expected.size())));
    return difference == 0 && !given.isEmpty();
}

} // namespace accesscode

namespace {

QByteArray readPrivateFile(const QString &path, bool *unsafe)
{
    *unsafe = false;
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when path itself is a symbolic link. The type, mode and owner
    // are then checked on the open descriptor, so they belong to the very file that is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st { };
    QByteArray content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != ::geteuid()) {
            *unsafe = true;
        } else {
            // Large enough for the longest acceptable code with its grouping; trimmed() removes
            // the newline that replaceAccessCode() writes.
            char buffer[1024];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                content = QByteArray(buffer, qsizetype(n)).trimmed();
        }
    }
    ::close(fd);
    return content;
}

} // namespace

QByteArray replaceAccessCode(const QString &path, QRandomGenerator &random, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QStringLiteral("The folder %1 could not be made.").arg(info.absolutePath());
        return {};
    }
    const QByteArray code = accesscode::generate(random);
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system. The random suffix and O_EXCL keep it from reusing a leftover file.
    const QByteArray temporary
        = QFile::encodeName(path + QStringLiteral(".new-%1").arg(random.generate64(), 0, 16));
    // Owner-only from creation: the code never sits in a file with wider permissions.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("%1 could not be written: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    const QByteArray content = code + '\n';
    // The data is flushed before the rename, so the final name does not point at content that has
    // yet to reach the disk.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size())
        && ::fsync(fd) == 0;
    // close() may overwrite errno, so the reason for a failed write is saved first; a failed
    // rename happens later and sets its own.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int reason = written ? errno : savedErrno;
        ::unlink(temporary.constData());
        *error = QStringLiteral("%1 could not be written: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(reason)));
        return {};
    }
    return code;
}

QByteArray loadOrCreateAccessCode(const QString &path, QRandomGenerator &random, QString *error)
{
    bool unsafe = false;
    const QByteArray stored = readPrivateFile(path, &unsafe);
    // A missing file reads as empty, which is below the minimum length, so it leads to a new code
    // as well. Normalising here gives matches() the form it expects.
    if (!unsafe && accesscode::isAcceptable(stored))
        return accesscode::normalise(stored);
    return replaceAccessCode(path, random, error);
}

} // namespace tellora
