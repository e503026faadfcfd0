#pragma once
// Runs an office reader on a package written to a temporary file, recording what the reader
// tells its host (progress, errors).

#include "common/ZipParts.h"
#include "extraction/OfficeExtractors.h"
#include "workflow/BatchContext.h"

#include <QDir>
#include <QStringList>
#include <QVector>

namespace twtest {

class RecordingHost : public tw::IHost {
public:
    qint64 position = 0;
    QVector<qint64> positions;
    QStringList messages;
    QStringList errors;  // "pending text|details"
    QStringList notices;
    void DoProgress(const QString& message, qint64 pos, qint64) override
    {
        messages << message;
        if (pos >= 0)
            positions << pos;
    }
    qint64 ProgressPosition() const override { return position; }
    void ReportError(const QString& pendingText, const QString& details) override
    {
        errors << pendingText + QLatin1Char('|') + details;
    }
    void Notice(tw::MessageKind, const QString& text) override { notices << text; }
};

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
    host.notices.clear();
    reader->Extract(path, res, usefull, ctx);
    return true;
}

} // namespace twtest
