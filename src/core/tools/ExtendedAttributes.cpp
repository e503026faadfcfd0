// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtendedAttributes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace tw {

namespace {

// Gives the message text of an errno value, in the local encoding.
QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The raw names of path's attributes; the list is asked again while it grows meanwhile.
bool attributeNames(const QByteArray& path, QList<QByteArray>& names, int* err)
{
    names.clear();
    QByteArray buffer;
    // The size is asked first, then the list is read. If the list grows between the two calls, the
    // read fails with ERANGE and the whole sequence is tried again. After 8 such failures it gives
    // up with ERANGE.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        // When the size query fails, err is set in every case. ENOTSUP alone still counts as
        // success, with no names.
        if (size < 0) {
            *err = errno;
            // A file system without attributes has none to clear.
            return errno == ENOTSUP;
        }
        // A size of 0 means no attributes, and names stays empty.
        if (size == 0)
            return true;
        buffer.resize(size);
        const ssize_t got = ::listxattr(path.constData(), buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0) {
            *err = errno;
            return false;
        }
        // The list holds names that each end in a NUL byte. Splitting leaves an empty piece after
        // the last name, and that piece is dropped.
        buffer.truncate(got);
        for (const QByteArray& name : buffer.split('\0'))
            if (!name.isEmpty())
                names << name;
        return true;
    }
    *err = ERANGE;
    return false;
}

// Reads one value the same way: size first, then the value, retried on ERANGE. Any other error
// returns false, a vanished attribute among them.
bool attributeValue(const QByteArray& path, const QByteArray& name, QByteArray& value)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        // A value of size 0 is valid and needs no second call.
        const ssize_t got = size ? ::getxattr(path.constData(), name.constData(), value.data(), size_t(size)) : 0;
        if (got >= 0) {
            value.truncate(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

}  // namespace

bool ListFileStreams(const QString& path, QStringList& names, QString* error)
{
    names.clear();
    QList<QByteArray> raw;
    int err = 0;
    // Names are raw bytes in the file-name encoding and are decoded back with it.
    if (!attributeNames(QFile::encodeName(path), raw, &err)) {
        if (error)
            *error = systemError(err);
        return false;
    }
    for (const QByteArray& name : raw)
        names << QFile::decodeName(name);
    return true;
}

bool RemoveExtraStreams(const QString& path, int* removed, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    QList<QByteArray> names;
    int err = 0;
    int count = 0;
    // A failed listing leaves names empty and ok false, so nothing is removed and the listing
    // error is the one reported.
    bool ok = attributeNames(file, names, &err);
    for (const QByteArray& name : std::as_const(names)) {
        // Only the user namespace is touched; attributes in every other namespace stay.
        if (!name.startsWith("user."))
            continue;
        if (::removexattr(file.constData(), name.constData()) == 0) {
            ++count;
        } else if (errno != ENODATA) {  // gone meanwhile: nothing to remove
            // err keeps the errno of the last failure, and that one becomes the reported reason.
            ok = false;
            err = errno;
        }
    }
    if (removed)
        *removed = count;
    if (!ok && error)
        *error = systemError(err);
    return ok;
}

void CopyExtendedAttributes(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    QList<QByteArray> names;
    int err = 0;
    // A failed listing leaves names empty, and then nothing is copied. A value that cannot be read
    // is skipped, and the result of setting it is not checked.
    attributeNames(source, names, &err);
    for (const QByteArray& name : std::as_const(names)) {
        QByteArray value;
        if (attributeValue(source, name, value))
            ::setxattr(target.constData(), name.constData(), value.constData(), size_t(value.size()), 0);
    }
}

}  // namespace tw
