// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativePath.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace tw {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

// A path the system takes in one call; a longer one is walked folder by folder.
bool tooLong(const QByteArray& bytes)
{
    return bytes.size() >= PATH_MAX - 1;
}

// The folder of a path too long for one call, opened one name at a time (as wc reads such a
// path relative to its folders), and the file's own name in it; -1 when a folder cannot be opened.
int openParentOf(const QByteArray& path, QByteArray* leaf)
{
    const QList<QByteArray> names = path.split('/');
    int fd = ::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; fd >= 0 && i + 1 < names.size(); ++i) {
        if (names.at(i).isEmpty())
            continue;
        const int next = ::openat(fd, names.at(i).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int saved = errno;
        ::close(fd);
        errno = saved;
        fd = next;
    }
    *leaf = names.isEmpty() ? QByteArray() : names.last();
    return fd;
}

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes there are not one.
int validSequence(const unsigned char* p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString decodeNativeName(const QByteArray& bytes)
{
    // Valid runs are decoded whole: a listing decodes every name of a folder.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    qsizetype run = 0;
    qsizetype i = 0;
    while (i < size) {
        const int n = validSequence(p + i, size - i);
        if (n > 0) {
            i += n;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + run, i - run);
        out += QChar(char16_t(kEscapeBase + p[i]));
        run = ++i;
    }
    if (run == 0)
        return QString::fromUtf8(bytes);
    out += QString::fromUtf8(bytes.constData() + run, size - run);
    return out;
}

bool hasRawBytes(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path.at(i).unicode();
        if (isEscape(u) && (i == 0 || !QChar::isHighSurrogate(path.at(i - 1).unicode())))
            return true;
    }
    return false;
}

QByteArray encodeNativePath(const QString& path)
{
    if (!hasRawBytes(path))
        return QFile::encodeName(path);
    QByteArray out;
    out.reserve(path.size() * 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        const bool end = i == path.size();
        const bool escape = !end && isEscape(path.at(i).unicode()) &&
                            (i == 0 || !QChar::isHighSurrogate(path.at(i - 1).unicode()));
        if (!end && !escape)
            continue;
        out += path.mid(runStart, i - runStart).toUtf8();
        if (escape)
            out += char(path.at(i).unicode() - kEscapeBase);
        runStart = i + 1;
    }
    return out;
}

QString displayPath(const QString& path)
{
    if (!hasRawBytes(path))
        return path;
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isEscape(out.at(i).unicode()) && (i == 0 || !QChar::isHighSurrogate(out.at(i - 1).unicode())))
            out[i] = QChar(QChar::ReplacementCharacter);
    return out;
}

bool statNative(const QString& path, struct stat* st)
{
    const QByteArray bytes = encodeNativePath(path);
    if (!tooLong(bytes))
        return ::stat(bytes.constData(), st) == 0;
    QByteArray leaf;
    const int dir = openParentOf(bytes, &leaf);
    if (dir < 0)
        return false;
    const bool ok = ::fstatat(dir, leaf.isEmpty() ? "." : leaf.constData(), st, 0) == 0;
    const int saved = errno;
    ::close(dir);
    errno = saved;
    return ok;
}

bool readableNative(const QString& path)
{
    const QByteArray bytes = encodeNativePath(path);
    if (!tooLong(bytes))
        return ::access(bytes.constData(), R_OK) == 0;
    QByteArray leaf;
    const int dir = openParentOf(bytes, &leaf);
    if (dir < 0)
        return false;
    const bool ok = ::faccessat(dir, leaf.constData(), R_OK, 0) == 0;
    ::close(dir);
    return ok;
}

QString openablePath(const QString& path, QString* error)
{
    const QByteArray bytes = encodeNativePath(path);
    if (tooLong(bytes) || tooLong(QFile::encodeName(QDir::currentPath()) + '/' + bytes)) {
        // Opened relative to its folder and read through the descriptor, which stays open
        // until the program ends (such paths are rare; each costs one descriptor).
        static QMutex mutex;
        static std::vector<int> open;
        QByteArray leaf;
        const int dir = openParentOf(bytes, &leaf);
        const int fd = dir < 0 ? -1 : ::openat(dir, leaf.constData(), O_RDONLY | O_CLOEXEC);
        if (dir >= 0)
            ::close(dir);
        if (fd < 0) {
            if (error)
                *error = QStringLiteral("The file cannot be opened.");
            return QString();
        }
        const QMutexLocker lock(&mutex);
        open.push_back(fd);
        return QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
    if (!hasRawBytes(path))
        return path;
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> links;  // removed with its links when the program ends
    static quint64 serial = 0;
    const QMutexLocker lock(&mutex);
    if (!links) {
        links = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallywise-names-XXXXXX"));
        if (!links->isValid()) {
            links.reset();
            if (error)
                *error = QStringLiteral("Cannot create a temporary folder in %1.").arg(QDir::tempPath());
            return QString();
        }
    }
    // The link keeps the extension, which decides how the file is read.
    QString name = displayPath(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    name.replace(QChar(QChar::ReplacementCharacter), QLatin1Char('_'));
    const QString link = links->filePath(QString::number(++serial) + QLatin1Char('-') + name);
    const QByteArray target = encodeNativePath(QDir::isAbsolutePath(displayPath(path))
                                                   ? path
                                                   : QDir::currentPath() + QLatin1Char('/') + path);
    if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0) {
        if (error)
            *error = QStringLiteral("Cannot make a link to the file in %1.").arg(links->path());
        return QString();
    }
    return link;
}

} // namespace tw
