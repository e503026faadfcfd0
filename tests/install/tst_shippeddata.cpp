// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the installation offers must match what the program does: the document types of the
// desktop entry against the formats the core reads, and the shipped templates and scripts
// against the tag and script languages.
#include "counting/CustomBlocks.h"
#include "extraction/FileText.h"
#include "reports/ReportTags.h"
#include "testpaths.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QtTest>

using namespace tw;

namespace {

// Root of the source tree's resources; TW_SOURCE_DIR is a string literal pasted in by
// concatenation, so every path below points into the sources, not into an installed copy.
const QString kResources = QStringLiteral(TW_SOURCE_DIR "/resources");

// Finds the first line that starts with "MimeType=" in the shipped desktop entry and splits its
// value on semicolons, skipping empty parts so a trailing ';' adds no empty name. For example,
// "MimeType=text/plain;application/pdf;" gives two names. A file that can't be opened, or that has
// no such line, gives an empty list.
QStringList desktopMimeTypes()
{
    QFile f(kResources + QStringLiteral("/desktop/tallywise.desktop"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!f.atEnd()) {
        // Trimming removes the line end left by readLine and any indentation, which would
        // otherwise stop startsWith or end up in the last type name.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1String("MimeType=")))
            return line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// A MIME suffix counts as read when the core has an extraction method for it. The suffix is asked
// for as one dot-prefixed, upper-case extension, so "docx" becomes ".DOCX". A compound suffix such
// as "tar.gz" is never counted as read.
bool readable(const QString& suffix)
{
    return !suffix.contains(QLatin1Char('.'))
        && extractionMethodFor(QLatin1Char('.') + suffix.toUpper()) != ExtractionMethod::Unknown;
}

// The whole file as UTF-8. A file that can't be opened gives an empty string, not an error.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Each check collects every mismatch and then fails once, so a single run lists all offending
// types or tags.
class TestShippedData : public QObject {
    Q_OBJECT

private slots:
    // "Open with Tallywise" is offered for a type only when the program reads it.
    void desktopTypesAreRead()
    {
        const QStringList types = desktopMimeTypes();
        // An empty list would let the loop pass without checking anything, so a lost MimeType key
        // fails here.
        QVERIFY(!types.isEmpty());
        QMimeDatabase db;
        QStringList unread;
        for (const QString& name : types) {
            const QMimeType t = db.mimeTypeForName(name);
            // QMimeDatabase returns an invalid type, with no suffixes, for a name it doesn't know.
            // Without this check that name would be reported as unread, which hides the real
            // problem.
            QVERIFY2(t.isValid(), qPrintable(name + QStringLiteral(" is not a known MIME type")));
            const QStringList suffixes = t.suffixes();
            // A type counts as read when at least one of its suffixes is read.
            if (std::none_of(suffixes.begin(), suffixes.end(), readable))
                unread << name + QStringLiteral(" (") + suffixes.join(u' ') + QLatin1Char(')');
        }
        QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("listed but not read: ") + unread.join(u", ")));
    }

    // And every type the program reads is offered, directly or through a listed parent type.
    void readTypesAreOffered()
    {
        // An empty list needs no check of its own here: every read type would then be reported as
        // missing.
        const QStringList listed = desktopMimeTypes();
        QMimeDatabase db;
        QStringList missing;
        // The result depends on the shared MIME data installed on the machine that runs the test,
        // because every type in the system database is walked.
        for (const QMimeType& t : db.allMimeTypes()) {
            const QStringList suffixes = t.suffixes();
            if (std::none_of(suffixes.begin(), suffixes.end(), readable))
                continue;
            // .ts is also a video stream's suffix; only Qt Linguist and TypeScript files are read.
            if (t.name().startsWith(QLatin1String("video/")))
                continue;
            // QMimeType::inherits is also true for the type itself, so a type passes when it is
            // listed or when it derives from a listed type.
            const bool offered = std::any_of(listed.begin(), listed.end(),
                                             [&t](const QString& l) { return t.inherits(l); });
            if (!offered)
                missing << t.name() + QStringLiteral(" (") + suffixes.join(u' ') + QLatin1Char(')');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("read but not offered: ") + missing.join(u", ")));
    }

    void reportTemplatesUseKnownTags_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(kResources + QStringLiteral("/share/templates"));
        // One data row per *.htm file, named after the file. The QVERIFY fails the data function
        // when the folder holds no template.
        const QStringList names = dir.entryList({QStringLiteral("*.htm")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void reportTemplatesUseKnownTags()
    {
        QFETCH(QString, path);
        const QString text = readText(path);
        qsizetype start = 0, end = 0;
        // start and end bound the document lines block in the text; they decide below whether a
        // tag is inside the block.
        QVERIFY2(FindDocumentLinesBlock(text, start, end), "no document lines block");
        // Global and totals tags are accepted anywhere. Document tags are accepted only inside the
        // block.
        const QStringList outside = GlobalTagNames() + TotalsTagNames();
        // Only lower-case names are matched, so a tag written in another letter case is not
        // checked at all.
        static const QRegularExpression tag(QStringLiteral("%[a-z0-9_]+%"));
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The bounds are strict, so a tag that begins exactly at start or end counts as
            // outside the block.
            const bool inBlock = m.capturedStart() > start && m.capturedStart() < end;
            // The two block markers match the pattern, but they belong to no tag list, so they are
            // skipped.
            if (m.captured() == QLatin1String("%document_lines_start%")
                || m.captured() == QLatin1String("%document_lines_end%"))
                continue;
            const bool known = outside.contains(m.captured()) || (inBlock && DocumentTagNames().contains(m.captured()));
            QVERIFY2(known, qPrintable(m.captured() + (inBlock ? QStringLiteral(" in the block") : QStringLiteral(" outside the block"))));
        }
    }

    void analysisScriptsAreValid_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(kResources + QStringLiteral("/share/program/Scripts"));
        const QStringList names = dir.entryList({QStringLiteral("*.tas")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void analysisScriptsAreValid()
    {
        QFETCH(QString, path);
        QStringList lines;
        QString error;
        // The count compared below is the number of lines that contain "[begin]" anywhere, because
        // QStringList::filter matches substrings.
        QVERIFY2(LoadScriptFile(path, lines, &error), qPrintable(error));
        // Reading stops at the first invalid command: all of them must be read.
        QCOMPARE(ParseScript(lines).size(), lines.filter(QStringLiteral("[begin]")).size());
    }
};

// The test runs with a QCoreApplication only; QMimeDatabase and file access need no GUI.
QTEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
