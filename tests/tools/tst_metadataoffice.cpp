// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata writer on documents LibreOffice made (.doc .xls .docx .xlsx .pptx .odt), each
// with an author, a company and a custom property: afterwards only the new properties are
// there, LibreOffice still opens every file and reads the new title, and the text counts as
// before. A truncated .doc is left as it was. Needs LibreOffice (label slow).

#include "tools/MetadataFixtures.h"

#include "extraction/office/CloseServers.h"
#include "tools/MetadataWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using namespace twtest;

namespace {

// Old metadata placed in every flat document: a title, creators, a keyword and two user-defined
// properties; "Old Secret Client" and "Old Author" are searched for later to prove they were
// removed.
const char kMeta[] =
    "<office:meta><dc:title>Old Title</dc:title><meta:initial-creator>Old Author</meta:initial-creator>"
    "<dc:creator>Old Editor</dc:creator><meta:keyword>old keyword</meta:keyword>"
    "<meta:user-defined meta:name=\"Client\">Old Secret Client</meta:user-defined>"
    "<meta:user-defined meta:name=\"Company\">Old Company</meta:user-defined></office:meta>";

// Builds a single-file flat OpenDocument with kMeta ahead of the body; the meta namespace is added
// here because kMeta uses the meta: prefix.
QByteArray flatDocument(const char* mimetype, const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + odfNamespaces()
        + " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.3\" office:mimetype=\""
        + mimetype + "\">" + kMeta + "<office:body>" + body + "</office:body></office:document>";
}

// The class id of a compound file's root storage, read from its directory.
QByteArray rootClassId(const QString& path)
{
    // A compound file's header takes 512 bytes, so anything shorter yields an empty id.
    const QByteArray f = fileBytes(path);
    if (f.size() < 512)
        return {};
    // Little-endian readers, as the compound file format stores its numbers.
    const auto u16 = [&](int at) { return int(uchar(f[at])) | int(uchar(f[at + 1])) << 8; };
    const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // Header offset 0x1E holds the sector shift and 0x30 the first directory sector; sector n
    // starts at (n+1) << shift because the header takes the first slot, e.g. shift 9 and sector 1
    // give (1+1) << 9 = 1024.
    const qint64 root = (qint64(u32(0x30)) + 1) << u16(0x1E);
    // The root entry is the first directory entry, and its class id lies 0x50 bytes into it; mid
    // returns a shorter or empty array instead of reading past the end.
    return f.mid(root + 0x50, 16);
}

// The non-ASCII title letter is later matched as its UTF-8 bytes, and the ampersand in the company
// tests escaping; keywords are left unset, so the old keyword must not survive.
DocumentProperties newProperties()
{
    DocumentProperties p;
    p.Title = QStringLiteral("Neuer Titel \u00fc");
    p.Author = QStringLiteral("Ann Author");
    p.Company = QStringLiteral("ACME & Sons");
    p.Manager = QStringLiteral("Boss");
    p.Category = QStringLiteral("Reports");
    p.Comments = QStringLiteral("Checked twice");
    return p;
}

} // namespace

class TestMetadataOffice : public QObject {
    Q_OBJECT
private slots:
    // Skips the whole class when soffice is absent; otherwise it writes three flat documents and
    // converts them once into the six formats under docs/ for every test.
    void initTestCase();
    void cleanupTestCase();
    void rewritesWhatLibreOfficeMade();
    void truncatedDocStaysAsItWas();

private:
    // Uses a private LibreOffice profile inside the temporary folder, so runs do not touch or
    // depend on the user's profile.
    bool convert(const QString& source, const QString& format, const QString& outDir);
    QString text(const QString& path);

    QString m_soffice;
    QTemporaryDir m_dir;
    BatchContext m_ctx;  // reads the documents for the comparisons, one LibreOffice for all
};

void TestMetadataOffice::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (m_soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    QVERIFY(m_dir.isValid());
    const QByteArray text = flatDocument(
        "application/vnd.oasis.opendocument.text",
        "<office:text><text:p>Hello metadata world, one two three.</text:p><text:p>A second paragraph with 42 "
        "numbers.</text:p></office:text>");
    const QByteArray sheet = flatDocument(
        "application/vnd.oasis.opendocument.spreadsheet",
        "<office:spreadsheet><table:table table:name=\"Sheet1\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>alpha beta</text:p></table:table-cell><table:table-cell "
        "office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell></table:table-row>"
        "</table:table></office:spreadsheet>");
    const QByteArray slides = flatDocument(
        "application/vnd.oasis.opendocument.presentation",
        "<office:presentation><draw:page draw:name=\"one\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"10cm\" "
        "svg:height=\"3cm\"><draw:text-box><text:p>Slide words here</text:p></draw:text-box></draw:frame></draw:page>"
        "</office:presentation>");
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("letter.fodt")), text));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("book.fods")), sheet));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("deck.fodp")), slides));
    const QString docs = m_dir.filePath(QStringLiteral("docs"));
    for (const auto& [source, format] :
         {std::pair{"letter.fodt", "doc"}, {"letter.fodt", "docx"}, {"letter.fodt", "odt"}, {"book.fods", "xls"},
          {"book.fods", "xlsx"}, {"deck.fodp", "pptx"}})
        QVERIFY2(convert(m_dir.filePath(QLatin1String(source)), QLatin1String(format), docs), format);
}

void TestMetadataOffice::cleanupTestCase()
{
    // Runs once after the last test, because m_ctx is shared by every text() call.
    CloseServers(m_ctx);
}

bool TestMetadataOffice::convert(const QString& source, const QString& format, const QString& outDir)
{
    QProcess lo;
    lo.start(m_soffice, {QStringLiteral("-env:UserInstallation=file://%1/lo-profile").arg(m_dir.path()),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                         QStringLiteral("--outdir"), outDir, source});
    // Up to 180 seconds per conversion; a timeout or a nonzero exit counts as failure.
    if (!lo.waitForFinished(180000) || lo.exitCode() != 0)
        return false;
    // Success also requires the expected output, e.g. letter.fodt converted to doc must leave
    // outDir/letter.doc.
    return QFileInfo::exists(QDir(outDir).filePath(QFileInfo(source).completeBaseName() + QLatin1Char('.') + format));
}

// Clears the failure flag first, since m_ctx carries it over from the previous call; a failure
// becomes a "<failed: ...>" string so that comparisons show the error text.
QString TestMetadataOffice::text(const QString& path)
{
    m_ctx.ExtractionFailed = false;
    QString res;
    int usefull = 0;
    GetFileText(path, res, usefull, m_ctx);
    return m_ctx.ExtractionFailed ? QStringLiteral("<failed: %1>").arg(m_ctx.PendingErrorText) : res;
}

// Three passes: record each file's text and class id, rewrite every file, then check every file
// against what was recorded.
void TestMetadataOffice::rewritesWhatLibreOfficeMade()
{
    const QDir docs(m_dir.filePath(QStringLiteral("docs")));
    const QStringList files = {QStringLiteral("letter.doc"), QStringLiteral("letter.docx"), QStringLiteral("letter.odt"),
                               QStringLiteral("book.xls"),   QStringLiteral("book.xlsx"),   QStringLiteral("deck.pptx")};
    QHash<QString, QString> texts;
    QHash<QString, QByteArray> classIds;
    for (const QString& name : files) {
        const QString path = docs.filePath(name);
        texts.insert(name, text(path));
        QVERIFY2(!texts.value(name).startsWith(QLatin1String("<failed")), qPrintable(texts.value(name)));
        // The old client name must be present beforehand, as raw bytes in a binary file or in the
        // custom or meta part of a package, so its later absence proves something.
        QVERIFY2(fileBytes(path).contains("Old Secret Client") || packageParts(path).value(QStringLiteral("docprops/custom.xml")).contains("Old Secret Client")
                     || packageParts(path).value(QStringLiteral("meta.xml")).contains("Old Secret Client"),
                 qPrintable(name));
        // Only .doc and .xls are compound files with a root class id.
        if (name.endsWith(QLatin1String(".doc")) || name.endsWith(QLatin1String(".xls")))
            classIds.insert(name, rootClassId(path));
    }

    MetadataWriter writer({newProperties(), true});
    for (const QString& name : files) {
        const MetaFileResult r = writer.ProcessMetaFile(docs.filePath(name));
        QVERIFY2(r.ok(), qPrintable(name + QStringLiteral(": ") + r.text()));
        // Every file, binary or package, must give exactly this report.
        QCOMPARE(r.text(), QStringLiteral("properties rewritten; no extra streams"));
    }

    const QString back = m_dir.filePath(QStringLiteral("back"));
    for (const QString& name : files) {
        const QString path = docs.filePath(name);
        QCOMPARE(text(path), texts.value(name));  // counts as before: the same text
        if (classIds.contains(name)) {
            QCOMPARE(rootClassId(path), classIds.value(name));
            QProcess gsf;
            // gsf is optional: if it does not start or finish in time, the property listing check
            // is skipped and the other checks still run.
            gsf.start(QStringLiteral("gsf"), {QStringLiteral("listprops"), path});
            if (gsf.waitForStarted(10000) && gsf.waitForFinished(30000)) {
                const QString props = QString::fromUtf8(gsf.readAllStandardOutput());
                // Neither the old custom property nor its name may appear, yet a dc:publisher
                // entry must be listed.
                QVERIFY2(!props.contains(QLatin1String("Client")) && !props.contains(QLatin1String("Company")),
                         qPrintable(props));
                QVERIFY2(props.contains(QLatin1String("dc:publisher")), qPrintable(props));
            }
            QVERIFY(!fileBytes(path).contains("Old Author"));
        } else {
            const QHash<QString, QByteArray> parts = packageParts(path);
            // A property part that is missing yields an empty array, so the "Old " check passes
            // for it.
            QVERIFY(!parts.contains(QStringLiteral("docprops/custom.xml")));
            for (const QString& part : {QStringLiteral("docprops/core.xml"), QStringLiteral("docprops/app.xml"),
                                        QStringLiteral("meta.xml")})
                QVERIFY2(!parts.value(part).contains("Old "), qPrintable(name + QLatin1Char(' ') + part));
        }
        // LibreOffice opens the new version and reads its title.
        const QString odf = name.endsWith(QLatin1String(".pptx"))  ? QStringLiteral("odp")
                          : name.startsWith(QLatin1String("book")) ? QStringLiteral("ods")
                                                                   : QStringLiteral("odt");
        // One folder per source suffix, because letter.doc, letter.docx and letter.odt all convert
        // back to letter.odt and would overwrite one another in a shared folder.
        const QString outDir = back + QLatin1Char('/') + QFileInfo(name).suffix();
        QVERIFY2(convert(path, odf, outDir), qPrintable(name));
        const QByteArray meta =
            packageParts(outDir + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QLatin1Char('.') + odf)
                .value(QStringLiteral("meta.xml"));
        // LibreOffice must read the new title from the rewritten file and save it into its own
        // meta.xml.
        QVERIFY2(meta.contains("<dc:title>Neuer Titel \xc3\xbc</dc:title>"), qPrintable(name + QString::fromUtf8(meta)));
        QVERIFY2(!meta.contains("Old Secret Client"), qPrintable(name));
        QVERIFY2(!meta.contains("Old Author"), qPrintable(name));
    }
}

// Half of a .doc must be refused with a "properties not changed" report, left byte for byte as it
// was, and no hidden .cut* file may be left beside it.
void TestMetadataOffice::truncatedDocStaysAsItWas()
{
    const QString path = m_dir.filePath(QStringLiteral("cut.doc"));
    // Converts into the cut subfolder, so that the truncated copy can be written as cut.doc in the
    // main folder.
    QVERIFY(convert(m_dir.filePath(QStringLiteral("letter.fodt")), QStringLiteral("doc"), m_dir.filePath(QStringLiteral("cut"))));
    QByteArray bytes = fileBytes(m_dir.filePath(QStringLiteral("cut/letter.doc")));
    // Integer division keeps the first half of the bytes.
    bytes.truncate(bytes.size() / 2);
    QVERIFY(writeFile(path, bytes));
    MetadataWriter writer({newProperties(), true});
    const MetaFileResult r = writer.ProcessMetaFile(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.text().startsWith(QLatin1String("properties not changed: ")), qPrintable(r.text()));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".cut*")}, QDir::Hidden | QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestMetadataOffice)
#include "tst_metadataoffice.moc"
