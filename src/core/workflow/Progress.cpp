// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Progress.h"

#include "counting/Pricing.h"
#include "counting/TextCounter.h"

#include <QFileInfo>
#include <cmath>
#include <new>

namespace tw {

const QString kProcessingFilesText = QStringLiteral("Processing files. Please wait...");
const QString kGettingContentText = QStringLiteral("Getting content...");
const QString kAnalysingContentText = QStringLiteral("Analysing content...");
const QString kClosingServersText = QStringLiteral("Closing applications servers. Please wait...");

// The exception is rethrown to be sorted by type; bad_alloc is caught before std::exception
// because it derives from it.
QString ExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return kNotEnoughMemoryText;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}

double FileProgressPercent(qint64 position, qint64 maximum)
{
    // maximum is raised to at least 1, so a file of unknown size does not divide by zero: position
    // 0, maximum 0 gives 0; position 181, maximum 400 gives 45.25.
    return double(position) * 100 / double(qMax<qint64>(maximum, 1));
}

QString FileProgressText(qint64 position, qint64 maximum)
{
    return kAnalysingContentText + FormatPercent2(FileProgressPercent(position, maximum));
}

qint64 FileProgressBarPosition(qint64 fileStart, qint64 position, qint64 maximum)
{
    // The percent is rounded half away from zero: 45.5 adds 46 to fileStart.
    return qint64(std::llround(FileProgressPercent(position, maximum))) + fileStart;
}

QString AnalysisCompletedText(qint64 elapsedMs)
{
    // A negative time is shown by its size: -61234 and 61234 ms both give 1 min 1 sec 234 ms.
    const qint64 ms = elapsedMs < 0 ? -elapsedMs : elapsedMs;
    return QStringLiteral("Analysis completed in %1 min %2 sec %3 ms!")
        .arg(ms / 60000)
        .arg(ms / 1000 % 60)
        .arg(ms % 1000);
}

QString GetNormalFileName(const QString& path, const std::function<int(const QString&)>& textWidth, int width)
{
    QString s = QFileInfo(path).fileName().toLower();
    qsizetype pos = s.lastIndexOf(QLatin1Char('.'));  // 0-based; -1 without a dot
    bool deleted = false;
    bool firstStep = true;
    // Each step removes the character at pos and moves pos left, starting at the dot, so the
    // extension is kept and the base name shrinks from its end: "report.docx" loses '.', 't', 'r'
    // to become "repodocx".
    while (!s.isEmpty() && textWidth(s) > width) {
        if (pos < 0) {
            // pos fell below 0 after the base name was used up, so the loop stops even if the name
            // is still too wide.
            if (!firstStep)
                break;  // nothing left before the position
            // Without a dot the first step deletes nothing; then the name goes from its end.
            firstStep = false;
            pos = s.size() - 1;
            continue;
        }
        firstStep = false;
        s.remove(pos, 1);
        --pos;
        deleted = true;
    }
    // Only a shortened name gets the marker: "repodocx" becomes "repodo..", then "Repodo.." below.
    if (deleted) {
        // A name left with fewer than two characters becomes just "..".
        if (s.size() >= 2)
            s.replace(s.size() - 2, 2, QStringLiteral(".."));
        else
            s = QStringLiteral("..");
    }
    if (!s.isEmpty())
        s[0] = s.at(0).toUpper();
    return s;
}

} // namespace tw
