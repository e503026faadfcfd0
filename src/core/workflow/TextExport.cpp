// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExport.h"

#include "counting/CharClass.h"
#include "io/FileCommit.h"
#include "workflow/ParallelBatch.h"
#include "workflow/Progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <new>
#include <sys/stat.h>

namespace tw {

// The user texts of the export, shared with its callers through the header; the three functions
// below put a path into the texts that name one file.
const QString kExportTargetInListText =
    QStringLiteral("Text cannot be exported to a file that is included in the export list!");
const QString kExportReplaceText = QStringLiteral("The file already exists! Replace?");
const QString kOperationCanceledText = QStringLiteral("Operation canceled!");
const QString kFileAccessErrorText = QStringLiteral("File access error!");
const QString kClipboardErrorText = QStringLiteral("Failed to open clipboard!");

QString ExportMissingFileText(const QString& path)
{
    return QStringLiteral("File <%1> doesn't exist!").arg(path);
}

QString ExportUnreadableFileText(const QString& path)
{
    return QStringLiteral("File <%1> cannot be read!").arg(path);
}

QString ExportFailedText(const QString& path)
{
    return QStringLiteral("An error occurred while exporting the file <%1>! The output file may be corrupt!").arg(path);
}

// Works in two passes over the UTF-16 code units: the first only reads, to find the first unit
// that must change, and the second writes spaces from there on. Example: "A", NUL, "B" stops the
// first pass at index 1, and the second pass turns the string into "A B". The length never
// changes, so the indices stay valid while writing.
void ReplaceNullsWithSpaces(QString& s)
{
    const qsizetype n = s.size();
    const char16_t* in = reinterpret_cast<const char16_t*>(s.constData());
    // Most texts need no change: the string is detached only at the first character that does.
    qsizetype i = 0;
    // A unit stays when its class has the Printable bit or when it is CR or LF; every other unit,
    // surrogate halves included, is tested by pairAt before it is replaced.
    auto keep = [&](qsizetype k) {
        const char16_t c = in[k];
        return (charclass::of(c) & charclass::Printable) || c == 0x0D || c == 0x0A;
    };
    // A pair is a high surrogate with a low surrogate right after it; a high surrogate in the last
    // place, or one followed by anything else, is no pair.
    auto pairAt = [&](qsizetype k) {
        return QChar::isHighSurrogate(in[k]) && k + 1 < n && QChar::isLowSurrogate(in[k + 1]);
    };
    for (; i < n; ++i) {
        if (keep(i))
            continue;
        if (pairAt(i)) {
            // The low half of the pair is stepped over here, so it is never tested on its own.
            ++i;
            continue;
        }
        break;
    }
    // Nothing needs to change: the string's buffer is left shared and untouched.
    if (i == n)
        return;
    // s.data() detaches a shared buffer, which may move it, so the read pointer is taken again
    // after this call and reads the same copy that out writes into.
    QChar* out = s.data();
    in = reinterpret_cast<const char16_t*>(s.constData());
    // Resumes at the first unit to change, found by the loop above; every unit before it was kept.
    for (; i < n; ++i) {
        if (keep(i))
            continue;
        if (pairAt(i))
            ++i;
        else
            out[i] = QChar(u' ');
    }
}

bool IsExportInput(const QString& output, const QStringList& files)
{
    // Compares in three ways, cheapest first: the names as given, the cleaned absolute paths, and
    // then the device and inode numbers. stat follows symbolic links, so the last test also
    // catches a link to the output or a hard link to it.
    const QFileInfo out(output);
    const QString outPath = QDir::cleanPath(out.absoluteFilePath());
    struct stat outStat {};
    // When the output does not exist yet, no input can match it by inode, and only the two path
    // tests apply.
    const bool outExists = ::stat(QFile::encodeName(output).constData(), &outStat) == 0;
    for (const QString& f : files) {
        if (f == output || QDir::cleanPath(QFileInfo(f).absoluteFilePath()) == outPath)
            return true;
        // The same file through a link or another spelling of its folder.
        struct stat st {};
        if (outExists && ::stat(QFile::encodeName(f).constData(), &st) == 0 && st.st_dev == outStat.st_dev
            && st.st_ino == outStat.st_ino)
            return true;
    }
    return false;
}

namespace {

// Why a file cannot be read; empty when it can.
QString unreadableProblem(const QString& path)
{
    const QFileInfo fi(path);
    // A missing file is told apart from one that exists but cannot be read, because each gets its
    // own message.
    if (!fi.exists())
        return ExportMissingFileText(path);
    QFile f(path);
    // The open is only a probe; the QFile closes when it leaves scope, so nothing stays open.
    if (fi.isDir() || !f.open(QIODevice::ReadOnly))
        return ExportUnreadableFileText(path);
    return QString();
}

// The options and flags of the export hold for its run only.
class ExportMode {
public:
    // m_saved copies the whole options at construction, and the destructor puts them back whole.
    // Any option changed during the export is therefore undone as well, on each return path of
    // run().
    ExportMode(BatchContext& ctx, bool withoutNumbers) : m_ctx(ctx), m_saved(ctx.options)
    {
        // Every file is read; no repetitions or text statistics are gathered meanwhile.
        ctx.options.set(QLatin1String(opt::BoxAutoAnalyzeFiles.name), true);
        ctx.options.set(QLatin1String(opt::BoxAnalyzeSentencesRepetitions.name), false);
        ctx.options.set(QLatin1String(opt::BoxAnalyzeTextStatistics.name), false);
        ctx.ExportingText = true;
        ctx.ExportWithoutNumbers = withoutNumbers;
        // Cleared so that no text of an earlier run comes before this export's files.
        ctx.ExportedText = QString();
        ctx.LastFileFormatResult = {};
        ctx.ExtractionFailed = false;
    }
    ~ExportMode()
    {
        m_ctx.options = m_saved;
        m_ctx.ExportingText = false;
        m_ctx.ExportWithoutNumbers = false;
        // ExportedText is emptied here too, so run() must take the gathered text out while the
        // mode is still alive.
        m_ctx.ExportedText = QString();
    }
    ExportMode(const ExportMode&) = delete;
    ExportMode& operator=(const ExportMode&) = delete;

private:
    BatchContext& m_ctx;
    Options m_saved;
};

// How many code units are written between two looks at the cancel flag.
constexpr qsizetype kWriteChunk = qsizetype(1) << 20;

} // namespace

TextExportJob::TextExportJob(AnalysisSession& session, TextExportSettings settings)
    : m_session(session), m_settings(std::move(settings))
{
}

QStringList TextExportJob::admittedFiles(TextExportResult& result)
{
    // Without a host, as when OleProcessing is set, every problem is answered with Abort, so the
    // first file that cannot be read ends the admission.
    IHost* host = m_session.ctx.OleProcessing ? nullptr : m_session.ctx.host;
    QStringList admitted;
    for (const QString& file : std::as_const(m_settings.files)) {
        // Retry comes back here and tests the same file again; success and Ignore both move on to
        // the next file.
        for (;;) {
            // Cancel is checked before each test; the files admitted so far are returned, and
            // run() then sees the flag.
            if (m_session.cancelRequested())
                return admitted;
            const QString problem = unreadableProblem(file);
            if (problem.isEmpty()) {
                admitted << file;
                break;
            }
            const AbortRetryIgnore answer = host ? host->AskAbortRetryIgnore(problem) : AbortRetryIgnore::Abort;
            if (answer == AbortRetryIgnore::Retry)
                continue;
            if (answer == AbortRetryIgnore::Ignore) {
                ++result.ignored;
                break;
            }
            // Abort keeps the files admitted before this one: they are still read and exported.
            result.aborted = true;
            return admitted;
        }
    }
    return admitted;
}

TextExportResult TextExportJob::run()
{
    TextExportResult result;
    AnalysisSession& s = m_session;
    // The refusal comes before ExportMode and ClearStatistics, so a refused export changes no
    // option, flag or statistic.
    if (!m_settings.outputFile.isEmpty() && IsExportInput(m_settings.outputFile, m_settings.files)) {
        result.status = TextExportStatus::Refused;
        result.error = kExportTargetInListText;
        return result;
    }
    // Lives until run() returns, so each return below restores the options and flags.
    ExportMode mode(s.ctx, m_settings.withoutNumbers);
    s.ClearStatistics();

    const QStringList files = admittedFiles(result);
    if (s.cancelRequested()) {
        result.status = TextExportStatus::Cancelled;
        return result;
    }
    ParallelBatch batch(s, m_settings.jobs);
    batch.failedFile = FailedFileRule::EndBatch;
    // The std::function is copied into the batch here, so fileStarting must be set before run() is
    // called.
    batch.fileStarting = fileStarting;
    // Only the first failed file is kept. RequestCancel then stops the files after it, and the
    // checks below see the failure before they see the cancel.
    batch.fileDone = [&](const BatchFileReport& file) {
        if (file.outcome == ProcessOutcome::Exported) {
            ++result.exported;
        } else if (file.outcome == ProcessOutcome::Skipped) {
            ++result.skipped;
        } else if (file.outcome == ProcessOutcome::ExportFailed && result.failedFile.isEmpty()) {
            // The export stops here: a text with a file missing from its middle is no export.
            result.failedFile = file.path;
            result.details = file.failureReason;
            s.RequestCancel();
        }
        // fileDone is read through this at each call, after the counts have been updated.
        if (fileDone)
            fileDone(file);
    };
    const BatchResult batchResult = batch.run(files);
    // reported is true only when the batch had a host to show the error and OleProcessing was off.
    if (batchResult.failed) {
        result.status = TextExportStatus::Failed;
        result.error = batchResult.error;
        result.details = batchResult.error;
        result.reported = s.ctx.host && !s.ctx.OleProcessing;
        return result;
    }
    // Tested before the cancel case below: a failed file requested the cancel itself, so the
    // result must be its failure, not a cancel.
    if (!result.failedFile.isEmpty()) {
        result.status = TextExportStatus::Failed;
        result.error = ExportFailedText(result.failedFile);
        return result;
    }
    if (batchResult.cancelled || s.cancelRequested()) {
        result.status = TextExportStatus::Cancelled;
        return result;
    }

    // Only std::bad_alloc is caught. It can come from the detach in ReplaceNullsWithSpaces or from
    // the write's buffers, and the gathered text may be large.
    try {
        // Taken out while mode is still alive, because ExportMode's destructor empties
        // ExportedText.
        QString text = std::move(s.ctx.ExportedText);
        s.ctx.ExportedText = QString();
        ReplaceNullsWithSpaces(text);
        if (m_settings.outputFile.isEmpty()) {
            result.text = std::move(text);
            return result;
        }
        // On failure writeFile sets status, error and details itself, so its return value is not
        // needed here; on success the status stays Done.
        writeFile(text, result);
    } catch (const std::bad_alloc&) {
        result.status = TextExportStatus::Failed;
        result.error = kNotEnoughMemoryText;
        result.details = kNotEnoughMemoryText;
    }
    return result;
}

bool TextExportJob::writeFile(const QString& text, TextExportResult& result)
{
    const QString& target = m_settings.outputFile;
    auto fail = [&](const QString& why) {
        result.status = TextExportStatus::Failed;
        result.error = kFileAccessErrorText;
        result.details = why;
        return false;
    };
    QString why;
    // The temporary file is made beside the target so that CommitTemporary can move it into place.
    // An empty name means it could not be made, and why holds the cause.
    const QString temp = CreateTemporarySibling(target, &why);
    if (temp.isEmpty())
        return fail(why);
    // The program's own text file form: FF FE, then the UTF-16 code units, little endian.
    QFile f(temp);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("\xFF\xFE", 2) == 2;
    QByteArray le;
    // Writes kWriteChunk units at a time and checks the cancel flag between writes. Example:
    // 2,500,000 units go out as 1,048,576, 1,048,576 and 402,848 units, each as twice that many
    // bytes.
    for (qsizetype at = 0; ok && at < text.size(); at += kWriteChunk) {
        // A cancel removes the unfinished temporary file; the target has not been touched.
        if (m_session.cancelRequested()) {
            f.close();
            QFile::remove(temp);
            result.status = TextExportStatus::Cancelled;
            return false;
        }
        const qsizetype n = qMin(kWriteChunk, text.size() - at);
        const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16()) + at;
        const char* bytes = reinterpret_cast<const char*>(units);
        // On a little-endian machine the string's own memory is written directly; otherwise each
        // chunk is first copied into le with its byte order swapped.
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
            le.resize(n * 2);
            qToLittleEndian<char16_t>(units, n, le.data());
            bytes = le.constData();
        }
        ok = f.write(bytes, n * 2) == n * 2;
    }
    ok = ok && f.flush();
    // A failed open, write or flush removes the temporary file and leaves the target as it was.
    if (!ok) {
        why = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), f.errorString());
        f.close();
        QFile::remove(temp);
        return fail(why);
    }
    // The file is closed before CommitTemporary moves it onto the target; a failed commit is
    // reported as a file access error with its cause.
    f.close();
    if (!CommitTemporary(temp, target, &why))
        return fail(why);
    return true;
}

} // namespace tw
