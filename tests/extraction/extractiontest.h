// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the extraction tests: one extraction run with its recording host and context, and
// fixture writing.

#include "extraction/FileText.h"
#include "batch/BatchContext.h"
#include "common/RecordingHost.h"

#include <QFile>
#include <QStringList>

// GetFileText with a recording host; the context lives as long as the run (one batch).
struct Extraction {
    twtest::RecordingHost host;
    tw::BatchContext ctx;
    QString res;
    int usefullChars = 0;

    explicit Extraction(bool automation = false)
    {
        ctx.host = &host;
        ctx.OleProcessing = automation;
    }
    tw::ExtractOutcome run(const QString& path) { return tw::GetFileText(path, res, usefullChars, ctx); }
};

inline QString writeTestFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
