// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataWriter.h"

#include "CompoundProperties.h"
#include "ExtendedAttributes.h"
#include "PackageProperties.h"
#include "counting/TextCounter.h"
#include "extraction/FileText.h"
#include "extraction/Formats.h"
#include "extraction/office/CloseServers.h"
#include "extraction/office/CompoundFile.h"
#include "extraction/office/libreoffice/ConvertedDocument.h"
#include "io/FileCommit.h"
#include "io/Latin1List.h"
#include "reports/DocxPackageWriter.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

// The kinds that decide how a file is handled. Other covers plain files as well as damaged
// documents.
enum class Kind { Other, Compound, OfficeOpenXml, OpenDocument };

// The compound test comes first. Anything that is neither a compound file nor a known package is
// Other.
Kind kindOf(const QString& path)
{
    if (IsCompoundFile(path))
        return Kind::Compound;
    switch (packageKindOf(path)) {
    case PackageKind::OfficeOpenXml: return Kind::OfficeOpenXml;
    case PackageKind::OpenDocument: return Kind::OpenDocument;
    case PackageKind::None: break;
    }
    return Kind::Other;
}

// Extensions of documents that carry properties: a file named so that is neither a compound
// file nor a package is damaged (or misnamed), and is left alone.
bool namedAsDocument(const QString& path)
{
    // Built once. The entries carry the leading dot in upper case, the form they are matched
    // against through upperExtension.
    static const QStringList extensions = latin1List(
        {".DOC", ".DOT", ".XLS", ".XLT", ".PPT", ".POT", ".PPS", ".PUB", ".DOCX", ".DOCM", ".DOTX", ".DOTM",
         ".XLSX", ".XLSM", ".XLSB", ".XLTX", ".XLTM", ".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM",
         ".ODT", ".OTT", ".ODS", ".OTS", ".ODP", ".OTP", ".ODG", ".OTG"});
    return extensions.contains(upperExtension(path));
}

// The formats whose text the core reads, so that a new version can be checked by its counts.
bool hasReader(const QString& path)
{
    // An extension with no known format has no reader, so no count check is made for it.
    const FileFormat* f = fileFormatFor(upperExtension(path));
    if (!f)
        return false;
    // Only these extraction methods have their text counted before and after the change.
    switch (f->method) {
    case ExtractionMethod::Word:
    case ExtractionMethod::Excel:
    case ExtractionMethod::PowerPoint:
    case ExtractionMethod::Publisher:
    case ExtractionMethod::OpenOffice: return true;
    default: return false;
    }
}

// All eight counts must match. Any difference between the old and new version rejects the new one.
bool sameCounts(const TWordStats& a, const TWordStats& b)
{
    return a.Words == b.Words && a.Numbers == b.Numbers && a.Characters == b.Characters && a.Spaces == b.Spaces
        && a.SpacesRed == b.SpacesRed && a.CharsNum == b.CharsNum && a.Sentences == b.Sentences && a.Hangul == b.Hangul;
}

// No write permission for anyone, or none for this process (a read-only mount among them). The
// mode is looked at too: the superuser may write anyway, but a read-only mark is the user's word.
bool readOnly(const QString& path, const struct stat& st)
{
    // 0222 covers the write bits of owner, group and others, so mode 0444 is read-only even for
    // the superuser. access() adds this process's own rights, a read-only mount among them.
    return (st.st_mode & 0222) == 0 || ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

// Used for every OpenDocument file, whose document summary step is skipped and not failed.
const QString kNoDocumentSummary = QStringLiteral("OpenDocument files have no document summary");

// Failed makes MetaFileResult::ok() false.
void fail(MetaStep& step, const QString& reason)
{
    step.state = StepState::Failed;
    step.reason = reason;
}

// NotRun steps keep ok() true and are left out of the reason count in text().
void skip(MetaStep& step, const QString& reason)
{
    step.state = StepState::NotRun;
    step.reason = reason;
}

}  // namespace

// Reads documents for the check, silently: errors are kept for the result.
struct MetadataWriter::Reader : IHost {
    // The constructor sets this context's host to this Reader, so extraction errors come back
    // through ReportError.
    BatchContext ctx;
    // False when a batch lends its conversion server; the destructor closes servers only when this
    // is true.
    bool ownServers = true;
    // Holds the last reported error only; counts() clears it on each call.
    QString lastError;

    void ReportError(const QString& pendingText, const QString& details) override
    {
        lastError = details.isEmpty() ? pendingText : pendingText + QStringLiteral(" ") + details;
    }
    // Never asks the user: a file whose format is in question is skipped, and then counts() fails.
    FileFormatDecision AskFileFormat(const QString&) override { return {FileFormatAnswer::SkipFile, {}}; }

    bool counts(const QString& path, TWordStats& stats, QString* why)
    {
        // These fields are reset for each call, so a failure left from an earlier file cannot mark
        // this one.
        ctx.ExtractionFailed = false;
        ctx.PendingErrorText.clear();
        ctx.ExtractionFailureReason.clear();
        lastError.clear();
        QString text;
        int usefullChars = 0;
        // A failure is reported with the host's error first, then the context's failure reason,
        // then a generic text.
        if (GetFileText(path, text, usefullChars, ctx) != ExtractOutcome::Extracted || ctx.ExtractionFailed) {
            *why = !lastError.isEmpty()                  ? lastError
                : !ctx.ExtractionFailureReason.isEmpty() ? ctx.ExtractionFailureReason
                                                         : QStringLiteral("its text cannot be read");
            return false;
        }
        CountContext countCtx;
        TextCounter counter(countCtx);
        CountOptions options = CountOptions::fromOptions(ctx.options);
        // Only the counts are compared, so the extra analyses are turned off.
        options.analyzeTextStatistics = false;
        options.analyzeRepetitions = false;
        // The stats are reset so that no field from an earlier count mixes in.
        stats = TWordStats();
        if (counter.CalculateTXTStats(text, stats, options) != CountResult::Ok) {
            *why = kNotEnoughMemoryText;
            return false;
        }
        return true;
    }
};

bool MetaFileResult::ok() const
{
    // A single failed step makes the file not ok; Done and NotRun both pass.
    for (const MetaStep* s : {&deleteSets, &removeStreams, &writeSummary, &writeDocumentSummary})
        if (s->state == StepState::Failed)
            return false;
    return true;
}

QString MetaFileResult::text() const
{
    // One reason for every step that should have run: said once.
    QString common;
    // Tracks whether every step that ran failed, and all with the first failure's reason.
    bool allFailedAlike = true, anyFailed = false;
    // Steps are seen in the order deleteSets, removeStreams, writeSummary, writeDocumentSummary. A
    // Done step, or a later failure with another reason, ends allFailedAlike. If all four fail
    // with "the file is read-only", the text is "not changed: the file is read-only".
    for (const MetaStep* s : {&deleteSets, &removeStreams, &writeSummary, &writeDocumentSummary}) {
        if (s->state == StepState::NotRun)
            continue;
        if (s->state == StepState::Done || (anyFailed && s->reason != common))
            allFailedAlike = false;
        if (s->state == StepState::Failed && !anyFailed) {
            anyFailed = true;
            common = s->reason;
        }
    }
    if (anyFailed && allFailedAlike)
        return QStringLiteral("not changed: ") + common;

    QStringList parts;
    if (deleteSets.state == StepState::Failed) {
        parts << QStringLiteral("properties not changed: ") + deleteSets.reason;
    } else if (deleteSets.state == StepState::Done) {
        if (writeSummary.state == StepState::Failed)
            parts << QStringLiteral("properties removed, summary not written: ") + writeSummary.reason;
        if (writeDocumentSummary.state == StepState::Failed)
            parts << QStringLiteral("properties removed, document summary not written: ") + writeDocumentSummary.reason;
        if (parts.isEmpty())
            parts << QStringLiteral("properties rewritten");
    } else {
        // Reached only when deleteSets did not run, as for a kind of file with no properties.
        parts << QStringLiteral("no document properties");
    }
    if (removeStreams.state == StepState::Failed)
        parts << QStringLiteral("streams not removed: ") + removeStreams.reason;
    else if (removeStreams.state == StepState::Done)
        parts << (streamsRemoved == 0       ? QStringLiteral("no extra streams")
                      : streamsRemoved == 1 ? QStringLiteral("1 stream removed")
                                            : QStringLiteral("%1 streams removed").arg(streamsRemoved));
    return parts.join(QStringLiteral("; "));
}

MetadataWriter::MetadataWriter(MetadataRequest request, BatchContext* batch)
    : m_request(std::move(request)), m_reader(std::make_unique<Reader>())
{
    // The reader's errors flow back to itself through this host pointer.
    m_reader->ctx.host = m_reader.get();
    if (batch) {
        // With a batch, its conversion server is shared and read with one atomic load. The reader
        // then does not close it.
        shareConversionServer(*batch);
        m_reader->ctx.conversionServer = std::atomic_load(&batch->conversionServer);
        m_reader->ownServers = false;
    }
}

MetadataWriter::~MetadataWriter()
{
    if (m_reader->ownServers)
        CloseServers(m_reader->ctx);
}

MetaFileResult MetadataWriter::ProcessMetaFile(const QString& path)
{
    MetaFileResult result;
    result.file = path;
    // The three property steps are handled together. removeStreams is apart because it runs only
    // when the request asks for it.
    MetaStep* propertySteps[] = {&result.deleteSets, &result.writeSummary, &result.writeDocumentSummary};
    // Marks every property step failed, and removeStreams too when it was requested; otherwise it
    // stays NotRun. Returns a copy of the result.
    const auto failAll = [&](const QString& reason) {
        for (MetaStep* s : propertySteps)
            fail(*s, reason);
        if (m_request.clearStreams)
            fail(result.removeStreams, reason);
        return result;
    };

    // A link stays a link: the file it names is changed.
    const QFileInfo info(path);
    // Resolves links, so the file a link names is the one changed. The path is empty when that
    // file does not exist.
    const QString target = info.canonicalFilePath();
    struct stat st;
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0)
        return failAll(QStringLiteral("the file does not exist"));
    // Directories, devices and pipes are refused.
    if (!S_ISREG(st.st_mode))
        return failAll(QStringLiteral("not a file"));
    if (readOnly(target, st))
        return failAll(QStringLiteral("the file is read-only"));

    const Kind kind = kindOf(target);
    // Streams are cleared from the original first, whatever the kind. The later rewrite copies
    // attributes from this already cleared file.
    if (m_request.clearStreams) {
        QString why;
        if (RemoveExtraStreams(target, &result.streamsRemoved, &why))
            result.removeStreams.state = StepState::Done;
        else
            fail(result.removeStreams, why);
    }
    // A document extension with no matching structure fails, while any other file simply has no
    // properties to change.
    if (kind == Kind::Other && namedAsDocument(target)) {
        for (MetaStep* s : propertySteps)
            fail(*s, QStringLiteral("the document is damaged or not of the kind its name says"));
        return result;
    }
    if (kind == Kind::Other) {
        for (MetaStep* s : propertySteps)
            skip(*s, QStringLiteral("no document properties in this kind of file"));
        return result;
    }
    QString why;
    // A failure before the commit fails all three property steps with one reason. For OpenDocument
    // the document summary step is skipped instead.
    if (!rewriteProperties(target, result, &why)) {
        fail(result.deleteSets, why);
        fail(result.writeSummary, why);
        if (kind == Kind::OpenDocument)
            skip(result.writeDocumentSummary, kNoDocumentSummary);
        else
            fail(result.writeDocumentSummary, why);
    }
    return result;
}

bool MetadataWriter::rewriteProperties(const QString& path, MetaFileResult& result, QString* error)
{
    const QByteArray file = QFile::encodeName(path);
    const QFileInfo info(path);
    struct stat before;
    // This snapshot is compared again just before the commit, and its owner and mode are given to
    // the new version.
    if (::stat(file.constData(), &before) != 0) {
        *error = QStringLiteral("the file does not exist");
        return false;
    }
    const QString folder = info.absolutePath();
    struct stat folderStat;
    // The temporary sibling is created in this folder and moved over the file, so the folder must
    // be writable and searchable.
    if (::stat(QFile::encodeName(folder).constData(), &folderStat) != 0 || (folderStat.st_mode & 0222) == 0
        || ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        *error = QStringLiteral("the folder is read-only");
        return false;
    }
    // A new file in the old one's place would leave the other names with the old content.
    if (before.st_nlink > 1) {
        *error = QStringLiteral("the file has other names (hard links)");
        return false;
    }

    const Kind kind = kindOf(path);
    const DocumentProperties& p = m_request.properties;
    // A bad value drops only its own set, which is then null. With a title of 300 characters the
    // summary is not written, the document summary still is, and all old sets are removed.
    const QString summaryWhy = summaryProblem(p);
    const QString documentWhy = documentSummaryProblem(p);
    const DocumentProperties* summary = summaryWhy.isEmpty() ? &p : nullptr;
    const DocumentProperties* documentSummary = documentWhy.isEmpty() ? &p : nullptr;
    if (kind == Kind::OpenDocument)
        documentSummary = nullptr;

    const bool readable = hasReader(path);
    TWordStats oldCounts;
    QString why;
    // The old text is counted first, so a document that cannot be read is left untouched.
    if (readable && !m_reader->counts(path, oldCounts, &why)) {
        *error = QStringLiteral("the document cannot be read: ") + why;
        return false;
    }

    // The temporary copy keeps the original's extension, so report.doc gets a sibling ending in
    // .doc.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString temp = CreateTemporarySibling(path, &why, suffix);
    if (temp.isEmpty()) {
        *error = why;
        return false;
    }
    // Every later failure removes the temporary copy before it returns.
    const auto failWith = [&](const QString& reason) {
        QFile::remove(temp);
        *error = reason;
        return false;
    };

    if (kind == Kind::Compound) {
        const CompoundSets sets{summary, documentSummary};
        // The copy is written and then reopened and compared. Either step failing stops the
        // change.
        if (!WriteCompoundCopy(path, temp, sets, &why) || !CheckCompoundCopy(path, temp, sets, &why))
            return failWith(why);
    } else {
        const PackageKind packageKind =
            kind == Kind::OpenDocument ? PackageKind::OpenDocument : PackageKind::OfficeOpenXml;
        PackageEdits edits;
        // A package is changed by planned edits, written to the copy and checked against those
        // edits.
        if (!PlanPackageProperties(path, packageKind, summary, documentSummary, edits, &why)
            || !WritePackage(path, edits, temp, &why) || !CheckPackageCopy(path, temp, packageKind, edits, &why))
            return failWith(why);
    }
    if (readable) {
        TWordStats newCounts;
        if (!m_reader->counts(temp, newCounts, &why))
            return failWith(QStringLiteral("the new version cannot be read: ") + why);
        // A copy whose text counts differently is refused. With 1200 old words and 1180 new ones,
        // the text says "1180 words instead of 1200".
        if (!sameCounts(oldCounts, newCounts))
            return failWith(QStringLiteral("the text of the new version counts differently (%1 words instead of %2)")
                                .arg(newCounts.Words)
                                .arg(oldCounts.Words));
    }

    // The new version takes the original's owner (where this process may), permissions and
    // attributes; the streams were cleared from the original before, so they stay cleared.
    const QByteArray tempName = QFile::encodeName(temp);
    // Setting the owner usually needs the superuser. Failing that, only the group is tried, and
    // that result is ignored.
    if (::chown(tempName.constData(), before.st_uid, before.st_gid) != 0)
        (void)!::chown(tempName.constData(), uid_t(-1), before.st_gid);
    // 07777 keeps the setuid, setgid and sticky bits along with the permissions.
    if (::chmod(tempName.constData(), before.st_mode & 07777) != 0)
        return failWith(QStringLiteral("the permissions cannot be kept"));
    CopyExtendedAttributes(path, temp);

    struct stat now;
    // Size, modification time to the nanosecond, and inode must all match the snapshot. Any change
    // means another writer touched the file meanwhile.
    if (::stat(file.constData(), &now) != 0 || now.st_size != before.st_size
        || now.st_mtim.tv_sec != before.st_mtim.tv_sec || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec
        || now.st_ino != before.st_ino)
        return failWith(QStringLiteral("the file changed while it was processed"));
    // If the commit fails, the error is passed on as given.
    if (!CommitTemporary(temp, path, &why)) {
        *error = why;
        return false;
    }
    result.deleteSets.state = StepState::Done;
    // The sets were deleted in every case, but a set whose values were refused is reported failed
    // with its own reason.
    if (summary)
        result.writeSummary.state = StepState::Done;
    else
        fail(result.writeSummary, summaryWhy);
    if (kind == Kind::OpenDocument)
        skip(result.writeDocumentSummary, kNoDocumentSummary);
    else if (documentSummary)
        result.writeDocumentSummary.state = StepState::Done;
    else
        fail(result.writeDocumentSummary, documentWhy);
    return true;
}

}  // namespace tw
