#include "FileText.h"

#include "TextFile.h"
#include "workflow/BatchContext.h"

#include <QFileInfo>

namespace tw {

QString upperExtension(const QString& filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

ExtractOutcome GetFileText(const QString& filePath, QString& res, int& usefullChars, BatchContext& ctx)
{
    res.clear();
    usefullChars = 0;
    QString error;
    if (!LoadWideStringFromFile(filePath, res, &error)) {
        ctx.ExtractionFailed = true;
        if (ctx.host && !ctx.OleProcessing)
            ctx.host->Notice(MessageKind::Error, error);
    }
    return ExtractOutcome::Extracted;
}

} // namespace tw
