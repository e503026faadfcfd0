// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs an office reader on a package written to a temporary file, recording what the reader
// tells its host (progress, errors).

#include "common/RecordingHost.h"
#include "common/ZipParts.h"
#include "extraction/OfficeExtractors.h"
#include "batch/BatchContext.h"

#include <QDir>
#include <QStringList>
#include <QVector>

namespace twtest {

// Writes bytes to dir/fileName and extracts it with reader into res (emptied first).
inline bool extractPackage(tw::IOfficeExtractor* reader, const QString& dir, const QString& fileName,
                           const QByteArray& bytes, QString& res, tw::BatchContext& ctx, RecordingHost& host)
{
    const QString path = QDir(dir).filePath(fileName);
    if (!reader || !writeFile(path, bytes))
        return false;
    int usefull = 0;
    res.clear();
    ctx.host = &host;
    host.errors.clear();
    host.details.clear();
    host.notices.clear();
    reader->Extract(path, res, usefull, ctx);
    return true;
}

} // namespace twtest
