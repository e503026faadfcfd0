// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helper: runs the Word reader on a package the way dispatch does and records what the
// host saw (progress, notices, errors).

#include "DocxBuilder.h"
#include "common/RecordingHost.h"
#include "extraction/OfficeExtractors.h"
#include "batch/BatchContext.h"

#include <QStringList>
#include <QTemporaryDir>

namespace tw::test {

using twtest::RecordingHost;

struct WordRun {
    QString res;
    int usefullChars = 0;
    QStringList pieces;  // res cut at the separators (res must begin with one when not empty)
    bool wellFormed = true;
    RecordingHost host;
    BatchContext ctx;
};

inline QStringList splitPieces(const QString& res, bool* wellFormed)
{
    *wellFormed = true;
    if (res.isEmpty())
        return {};
    const QString sep = QString(QChar(0)) + QLatin1Char(' ');
    QStringList parts = res.split(sep);
    *wellFormed = parts.first().isEmpty();
    parts.removeFirst();
    return parts;
}

// Writes the package to a file named name and extracts it with the registered Word reader.
inline void extractFile(const QString& path, WordRun& run)
{
    run.ctx.host = &run.host;
    IOfficeExtractor* reader = officeExtractorFor(OfficeFamily::Word, QStringLiteral(".DOCX"));
    if (reader)
        reader->Extract(path, run.res, run.usefullChars, run.ctx);
    run.pieces = splitPieces(run.res, &run.wellFormed);
}

inline void extractPackage(const QByteArray& zip, WordRun& run, const QString& name = QStringLiteral("doc.docx"))
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(zip);
    f.close();
    extractFile(path, run);
}

} // namespace tw::test
