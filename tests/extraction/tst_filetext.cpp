// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatch of GetFileText: extension table, plain text, HTML, program sources, Office
// families without a reader, and the unknown-format question over a batch.
#include "extractiontest.h"

#include "extraction/Formats.h"
#include "workflow/ListItem.h"
#include "extraction/OfficeExtractors.h"
#include "io/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

// Registers the enums so that they can be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(tw::ExtractionMethod)
Q_DECLARE_METATYPE(tw::OfficeFamily)

namespace {
// The NUL-plus-space separator that HTML and source extraction put into res; the tests expect it
// before HTML text and after each extracted source piece.
const QString kNulSpace = QString(QChar(0)) + QLatin1Char(' ');

// Builds one reply for the recording host to replay; the format choice defaults to NormalText for
// answers such as skipping.
tw::FileFormatDecision answer(tw::FileFormatAnswer a, tw::FileFormatChoice f = tw::FileFormatChoice::NormalText)
{
    return {a, f};
}
} // namespace

class TestFileText : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale to C, so results do not depend on the machine's settings.
    void initTestCase();
    void dispatch_data();
    void dispatch();
    void formatTable();
    void html();
    void plainText();
    void programSource();
    void unreadableFiles_data();
    void unreadableFiles();
    void hugeFiles_data();
    void hugeFiles();
    void officeWithoutReader_data();
    void officeWithoutReader();
    void unknownFormatOverABatch();
    void unknownFormatSkipAll();
    void unknownFormatForAutomation();

private:
    QString write(const QString& name, const QByteArray& data);
    QTemporaryDir m_dir;
};

void TestFileText::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(m_dir.isValid());
}

QString TestFileText::write(const QString& name, const QByteArray& data)
{
    return writeTestFile(m_dir.filePath(name), data);
}

// Each row pairs a file name with the method expected for it; the mixed-case names check that the
// extension is matched without regard to case.
void TestFileText::dispatch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ExtractionMethod>("method");
    using M = ExtractionMethod;
    const struct {
        const char* file;
        M method;
    } rows[] = {
        {"page.html", M::Html},
        {"page.HTM", M::Html},
        {"a.shtm", M::Html},
        {"a.shtml", M::Html},
        {"a.xhtml", M::Unknown},
        {"a.mht", M::Unknown},
        {"Report.Docx", M::Word},
        {"a.doc", M::Word},
        {"a.dotm", M::Word},
        {"a.rtf", M::Word},
        {"a.wri", M::Word},
        {"a.wps", M::Word},
        {"BOOK.XLSM", M::Excel},
        {"a.xlt", M::Excel},
        {"a.xlsb", M::Excel},
        {"a.pub", M::Publisher},
        {"a.pubx", M::Unknown},
        {"a.odt", M::OpenOffice},
        {"a.sxw", M::OpenOffice},
        {"a.ott", M::OpenOffice},
        {"a.stw", M::OpenOffice},
        {"a.sdw", M::OpenOffice},
        {"a.vor", M::OpenOffice},
        {"a.ods", M::OpenOffice},
        {"a.OTS", M::OpenOffice},
        {"a.fods", M::OpenOffice},
        {"a.odp", M::OpenOffice},
        {"a.otp", M::OpenOffice},
        {"a.FODP", M::OpenOffice},
        {"a.fodt", M::Unknown},
        {"deck.ppsx", M::PowerPoint},
        {"a.ppt", M::PowerPoint},
        {"a.potx", M::PowerPoint},
        {"a.txt", M::PlainText},
        {"a.log", M::PlainText},
        {"a.INI", M::PlainText},
        {"a.c", M::PlainText},
        {"a.js", M::PlainText},
        {"a.pas", M::PlainText},
        {"a.dproj", M::Unknown},
        {"a.bpg", M::Unknown},
        {"a.xml", M::Xml},
        {"a.PDF", M::Pdf},
        {"noextension", M::Unknown},
        {"dir.d/file", M::Unknown},
        {"a.do", M::Unknown},
        {"archive.tar.gz", M::Unknown},
        {"trailing.", M::Unknown},
        {"a.xlf", M::Translation},
        {"a.XLIFF", M::Translation},
        {"a.po", M::Translation},
        {"a.pot", M::Translation},
        {"a.tmx", M::Translation},
        {"a.ts", M::Translation},
    };
    // The file name also serves as the row's tag.
    for (const auto& r : rows)
        QTest::newRow(r.file) << QString::fromLatin1(r.file) << r.method;
}

void TestFileText::dispatch()
{
    QFETCH(QString, file);
    QFETCH(ExtractionMethod, method);
    // A folder is put in front of each name, so only the last path part supplies the extension:
    // "dir.d/file" has none, "archive.tar.gz" offers only its last suffix, and "trailing." ends in
    // an empty one.
    QCOMPARE(extractionMethodFor(upperExtension(QStringLiteral("/some/folder/") + file)), method);
}

// The "Add files" dialog's filters come from the same table as dispatch; every extension a row
// names goes to that row, and every office extension has its reader.
void TestFileText::formatTable()
{
    // The 26 entries are one "All supported formats" entry, the per-format filters, and "All
    // files" last.
    const QStringList filters = fileDialogFilters();
    QCOMPARE(filters.size(), 26);
    // Every row's patterns are joined in table order; "strings.xml" is a whole file name rather
    // than an extension pattern.
    QCOMPARE(filters.first(),
             QStringLiteral("All supported formats (*.txt *.log *.ini *.doc* *.dot* *.rtf *.wri *.wps *.xls* *.xlt* *.pub "
                            "*.pdf *.sxw *.odt *.ott *.stw *.sdw *.vor *.ods *.ots *.fods *.odp *.otp *.fodp *.html *.htm "
                            "*.shtml *.shtm *.xml *.ppt* *.pot* *.pps* *.pas *.dpr *.dpk *.bpg *.bdsproj *.bdsgroup *.dfm "
                            "*.xfm *.c *.cpp *.php *.java *.js *.xlf *.xliff *.po *.pot *.tmx *.ts *.md *.markdown *.epub "
                            "*.idml *.srt *.vtt *.properties strings.xml *.strings *.stringsdict *.xcstrings *.resx *.json "
                            "*.yaml *.yml)"));
    QCOMPARE(filters.at(15), QStringLiteral("Markdown (*.md *.markdown)"));
    QCOMPARE(filters.at(1), QStringLiteral("Microsoft Word (*.doc* *.dot* *.rtf *.wri *.wps)"));
    QCOMPARE(filters.at(3), QStringLiteral("Microsoft PowerPoint (*.ppt* *.pot* *.pps*)"));
    QCOMPARE(filters.at(10), QStringLiteral("Program Sources (*.pas *.dpr *.dpk *.bpg *.bdsproj *.bdsgroup *.dfm *.xfm "
                                            "*.c *.cpp *.php *.java *.js)"));
    QCOMPARE(filters.at(14), QStringLiteral("Qt Linguist (*.ts)"));
    QCOMPARE(filters.last(), QStringLiteral("All files (*)"));

    // Maps each office method to the family used when looking up its readers.
    const QMap<ExtractionMethod, OfficeFamily> families{{ExtractionMethod::Word, OfficeFamily::Word},
                                                        {ExtractionMethod::Excel, OfficeFamily::Excel},
                                                        {ExtractionMethod::Publisher, OfficeFamily::Publisher},
                                                        {ExtractionMethod::OpenOffice, OfficeFamily::OpenOffice},
                                                        {ExtractionMethod::PowerPoint, OfficeFamily::PowerPoint}};
    for (const FileFormat& f : fileFormats()) {
        QVERIFY(f.extractor);
        // A row that looks at contents shares its extension with the row that takes the rest.
        for (const QString& ext : f.extensions)
            if (!f.recognises || fileFormatFor(ext)->recognises)
                QCOMPARE(fileFormatFor(ext), &f);
        // Each group of extensions has one reader, and officeExtractorFor must return that same
        // reader for the row's family.
        for (const auto& [extensions, reader] : f.readers) {
            QVERIFY(reader);
            for (const QString& ext : extensions) {
                // .pot is shared with gettext templates, whose reader hands compound files on.
                if (ext == QLatin1String(".POT"))
                    QCOMPARE(fileFormatFor(ext)->method, ExtractionMethod::Translation);
                else
                    QCOMPARE(fileFormatFor(ext), &f);
                QCOMPARE(officeExtractorFor(families.value(f.method), ext), reader);
            }
        }
        // Each extension that counts as a word processor file must be accepted in lower case under
        // a folder path.
        for (const QString& ext : f.wordProcessorCounts)
            QVERIFY2(isWordExtension(QStringLiteral("/a/b") + ext.toLower()), qPrintable(ext));
    }
    // .docm is a Word extension that is not in any wordProcessorCounts list.
    QVERIFY(!isWordExtension(QStringLiteral("a.docm")));
    QVERIFY(!officeExtractorFor(OfficeFamily::Word, QStringLiteral(".DOCZ")));  // a Word name without a reader
}

// Leftover values in res and usefullChars show that a run overwrites them rather than appending to
// them.
void TestFileText::html()
{
    Extraction x;
    x.res = QStringLiteral("left over");
    x.usefullChars = 7;
    // The separator comes first, even for an empty file.
    x.run(write(QStringLiteral("empty.html"), QByteArray()));
    // An empty file still yields the separator, with usefullChars set to 2.
    QCOMPARE(x.res, kNulSpace);
    QCOMPARE(x.usefullChars, 2);
    x.run(write(QStringLiteral("p.htm"), "<p>caf&eacute;</p>"));
    // The entity is decoded, and the paragraph ends with CRLF.
    QCOMPARE(x.res, kNulSpace + QString::fromUtf8("café\r\n"));
    QCOMPARE(x.usefullChars, 2);
    // Binary garbage named .html is read through the 8-bit fallback and scanned like markup.
    QByteArray garbage(65536, '\0');
    // The bytes are deterministic, and the "| 1" sets the low bit so no byte is zero.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(((i * 2654435761u) >> 13) | 1);
    x.run(write(QStringLiteral("garbage.html"), garbage));
    QVERIFY(x.res.startsWith(kNulSpace));
    // Unreadable content is not treated as a failure; the scan just produces whatever it finds
    // after the separator.
    QVERIFY(!x.ctx.ExtractionFailed);
}

void TestFileText::plainText()
{
    Extraction x;
    // Starting at -1 shows that plain text resets usefullChars to 0.
    x.usefullChars = -1;
    x.run(write(QStringLiteral("notes.log"), "line one\r\nline two"));
    QCOMPARE(x.res, QStringLiteral("line one\r\nline two"));
    QCOMPARE(x.usefullChars, 0);
}

void TestFileText::programSource()
{
    // Holds one string constant, 'Hello', and one brace comment, {note}.
    const QString path = write(QStringLiteral("unit.pas"), "Caption := 'Hello'; {note}\r\n");
    Extraction x;
    // set reports success, so the test stops if the option name is not accepted.
    QVERIFY(x.ctx.options.set(QStringLiteral("BoxSourcesCountComments.Checked"), true));
    x.run(path);
    // Each piece is followed by its own separator; with two pieces usefullChars is 4.
    QCOMPARE(x.res, QStringLiteral("Hello") + kNulSpace + QStringLiteral("note") + kNulSpace);
    QCOMPARE(x.usefullChars, 4);

    // Default options: string constants only.
    Extraction defaults;
    defaults.run(path);
    QCOMPARE(defaults.res, QStringLiteral("Hello") + kNulSpace);
    QCOMPARE(defaults.usefullChars, 2);

    // With custom text analysis on, a source is plain text.
    x.ctx.CustomAnalysisOn = true;
    x.run(path);
    QCOMPARE(x.res, QStringLiteral("Caption := 'Hello'; {note}\r\n"));
    QCOMPARE(x.usefullChars, 0);
}

// These files are never written, so every row reads a missing file, once as a normal run and once
// while serving automation.
void TestFileText::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("automation");
    for (const char* name : {"missing.txt", "missing.c", "missing.html", "missing.pdf"}) {
        QTest::newRow(name) << QString::fromLatin1(name) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, automation").arg(QLatin1String(name))))
            << QString::fromLatin1(name) << true;
    }
}

void TestFileText::unreadableFiles()
{
    // Nothing is shown; the failure is flagged, also while serving automation.
    QFETCH(QString, name);
    QFETCH(bool, automation);
    Extraction x(automation);
    // A missing file still gives Extracted, not Skipped; the failure shows only through the
    // context flags.
    QCOMPARE(x.run(m_dir.filePath(name)), ExtractOutcome::Extracted);
    QVERIFY(x.res.isEmpty());
    QVERIFY(x.ctx.ExtractionFailed);
    QVERIFY(!x.ctx.ExtractionFailureReason.isEmpty());
    QVERIFY(x.host.errors.isEmpty());
    QVERIFY(x.ctx.PendingErrorText.isEmpty());
}

// Only the XML row shows its refusal through the host, with the size message as the detail.
void TestFileText::hugeFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownError");  // empty: nothing shown
    QTest::newRow("text") << "huge.txt" << "";
    QTest::newRow("html") << "huge.html" << "";
    QTest::newRow("source") << "huge.cpp" << "";
    QTest::newRow("xml") << "huge.xml" << "Cannot open XML document!";
}

void TestFileText::hugeFiles()
{
    // Files over the size limit are refused before anything is read (a sparse file stands in).
    QFETCH(QString, name);
    QFETCH(QString, shownError);
    const QString path = m_dir.filePath(name);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over kMaxTextFileBytes is the smallest size that gets refused.
        QVERIFY(f.resize(kMaxTextFileBytes + 1));
    }
    Extraction x;
    x.run(path);
    // Removed before the checks, because a failing QVERIFY returns early and would leave the file
    // behind.
    QFile::remove(path);
    QVERIFY(x.res.isEmpty());
    QVERIFY(x.ctx.ExtractionFailed);
    if (shownError.isEmpty()) {
        QVERIFY(x.host.errors.isEmpty());
        QVERIFY2(x.ctx.ExtractionFailureReason.contains(fileTooLargeText()), qPrintable(x.ctx.ExtractionFailureReason));
    } else {
        QVERIFY(!x.host.errors.isEmpty());
        // host.errors and host.details are parallel lists: the shown message and its detail text.
        QCOMPARE(x.host.errors[0], shownError);
        QCOMPARE(x.host.details[0], fileTooLargeText());
    }
}

void TestFileText::officeWithoutReader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<OfficeFamily>("family");
    QTest::addColumn<QString>("startFailure");
    QTest::newRow("word") << "a.doc" << OfficeFamily::Word
                          << "Cannot start Word application!\r\nLibreOffice must be installed to analyze Word files!";
    QTest::newRow("excel") << "a.xls" << OfficeFamily::Excel
                           << "Cannot start Excel application!\r\nLibreOffice must be installed to analyze Excel files!";
    QTest::newRow("powerpoint") << "a.ppt" << OfficeFamily::PowerPoint
                                << "Cannot start PowerPoint application!\r\nLibreOffice must be installed to analyze "
                                   "PowerPoint files!";
    QTest::newRow("publisher") << "a.pub" << OfficeFamily::Publisher
                               << "Cannot start Publisher application!\r\nLibreOffice must be installed to analyze "
                                  "Publisher files!";
    QTest::newRow("openoffice") << "a.sdw" << OfficeFamily::OpenOffice
                                << "Cannot start OpenOffice application!\r\nLibreOffice must be installed to analyze "
                                   "OpenOffice files!";
}

void TestFileText::officeWithoutReader()
{
    QFETCH(QString, file);
    QFETCH(OfficeFamily, family);
    QFETCH(QString, startFailure);
    // The message depends only on the family.
    QCOMPARE(officeStartFailureMessage(family), startFailure);
    // These formats are read after LibreOffice converts them: here LibreOffice is missing.
    qputenv("TALLYWISE_SOFFICE", QFile::encodeName(m_dir.filePath(QStringLiteral("no-office/soffice"))));
    // Unsets the variable even when a later check fails and returns early.
    const auto restore = qScopeGuard([] { qunsetenv("TALLYWISE_SOFFICE"); });
    const QString path = write(file, "not an office document");
    Extraction x;
    x.run(path);
    QVERIFY(x.res.isEmpty());
    QVERIFY(x.ctx.ExtractionFailed);
    QVERIFY(!x.host.errors.isEmpty());
    // The start failure is kept in PendingErrorText, besides being reported to the host.
    QCOMPARE(x.ctx.PendingErrorText, startFailure);

    // Serving automation: silent, the flag untouched.
    Extraction ole(true);
    // While serving automation the same failure reports nothing and leaves ExtractionFailed false.
    ole.run(path);
    QVERIFY(ole.host.errors.isEmpty());
    QVERIFY(!ole.ctx.ExtractionFailed);
}

void TestFileText::unknownFormatOverABatch()
{
    using A = FileFormatAnswer;
    using F = FileFormatChoice;
    // Has no extension, and its contents look like a C statement with a comment.
    const QString source = write(QStringLiteral("first"), "x = \"str\"; // c");
    const QString markup = write(QStringLiteral("second.xhtml"), "<b>bold</b>");
    const QString xml = write(QStringLiteral("third.data"), "<a><b>t</b></a>");
    Extraction x;

    // "For this file" with "Normal text": read whole, even though it looks like a source.
    x.host.answers = {answer(A::ForThisFile, F::NormalText)};
    QCOMPARE(x.run(source), ExtractOutcome::Extracted);
    QCOMPARE(x.res, QStringLiteral("x = \"str\"; // c"));
    QCOMPARE(x.host.asked, QStringList{QStringLiteral("first")});

    // Asked again: "Skip file".
    x.host.answers = {answer(A::SkipFile)};
    QCOMPARE(x.run(markup), ExtractOutcome::Skipped);
    QVERIFY(x.res.isEmpty());

    // Asked again: no answer. Nothing read, but the file is not skipped.
    x.host.answers.clear();
    // With no answer left to replay, nothing is read and the failure flag stays off.
    QCOMPARE(x.run(markup), ExtractOutcome::Extracted);
    QVERIFY(x.res.isEmpty());
    QVERIFY(!x.ctx.ExtractionFailed);

    // "For all files" with "HTML format", then no more questions in this batch.
    x.host.answers = {answer(A::ForAllFiles, F::Html)};
    // The "for all files" answer is kept in ctx.LastFileFormatResult, so later unknown files in
    // this batch are read as HTML without a question.
    x.run(markup);
    QCOMPARE(x.res, kNulSpace + QStringLiteral("bold\r\n"));
    QCOMPARE(x.usefullChars, 2);
    x.run(xml);
    QCOMPARE(x.res, kNulSpace + QStringLiteral("t\r\n"));
    // The four questions are "first" and three for second.xhtml; third.data was not asked about.
    QCOMPARE(x.host.asked.size(), 4);
    QCOMPARE(x.host.asked.last(), QStringLiteral("second.xhtml"));

    // The next batch asks again: "For all files" with "XML format".
    x.ctx.LastFileFormatResult = {};
    x.host.answers = {answer(A::ForAllFiles, F::Xml)};
    x.run(xml);
    // Read as XML there is no separator, yet usefullChars is still 2.
    QCOMPARE(x.res, QStringLiteral("t\r\n"));
    QCOMPARE(x.usefullChars, 2);
    x.run(xml);
    QCOMPARE(x.res, QStringLiteral("t\r\n"));
    // The second XML run reused the stored answer, so only one question was added.
    QCOMPARE(x.host.asked.size(), 5);
}

void TestFileText::unknownFormatSkipAll()
{
    Extraction x;
    x.host.answers = {answer(FileFormatAnswer::SkipAllFiles)};
    const QString path = write(QStringLiteral("data.bin"), "text");
    for (int i = 0; i < 3; ++i)
        QCOMPARE(x.run(path), ExtractOutcome::Skipped);
    // The first answer applies to all three runs, so the file is asked about only once.
    QCOMPARE(x.host.asked.size(), 1);
    // Known formats are not affected.
    QCOMPARE(x.run(write(QStringLiteral("t.txt"), "known")), ExtractOutcome::Extracted);
    QCOMPARE(x.res, QStringLiteral("known"));
}

void TestFileText::unknownFormatForAutomation()
{
    // No question is shown while serving automation: nothing read, the file is not skipped.
    Extraction x(true);
    // Serving automation, the file gives Extracted with an empty res, so the caller neither counts
    // it nor skips it.
    QCOMPARE(x.run(write(QStringLiteral("data.bin"), "text")), ExtractOutcome::Extracted);
    QVERIFY(x.res.isEmpty());
    QVERIFY(x.host.asked.isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestFileText)
#include "tst_filetext.moc"
