// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompoundFile.h"

#include "extraction/FormatModule.h"

#include <QByteArrayView>
#include <QFile>

namespace tw {

bool IsCompoundFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

bool HoldsEncryptedPackage(const QString& path)
{
    if (!IsCompoundFile(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Directory entries name their streams in UTF-16 LE; the directory may lie anywhere in the
    // file, so the whole file is searched (encrypted data matching by chance is not a concern).
    static const QByteArray name = QByteArrayView("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32).toByteArray();
    const qint64 size = f.size();
    if (const uchar* p = f.map(0, size))
        return QByteArrayView(reinterpret_cast<const char*>(p), size).indexOf(name) >= 0;
    return f.readAll().contains(name);
}

bool HoldsEmbeddedObjects(const QString& path)
{
    if (!IsCompoundFile(path))
        return false;
    // The compound file is walked by the module tallywise-ole (extraction/modules/ole), loaded
    // with the first binary document: libgsf and GIO cost nothing to a run without one.
    using HoldsFunction = bool (*)(const QString&);
    static FormatModule module("tallywise-ole", "reader of objects in Office documents");
    static const auto holds = reinterpret_cast<HoldsFunction>(module.resolve("tallywise_holds_embedded_objects"));
    return holds && holds(path);
}

} // namespace tw
