// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata writer on documents built here: Office Open XML and OpenDocument packages and
// compound files get exactly the new properties, keep every other part and their text; the
// user.* attributes go; damaged, read-only and otherwise untouchable files stay byte for byte
// with a reason. LibreOffice is kept out (tools/tst_metadata_office covers the legacy formats).

#include "tools/MetadataFixtures.h"
#include "testpaths.h"

#include "tools/CompoundProperties.h"
#include "tools/ExtendedAttributes.h"
#include "tools/MetadataWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tw;
using namespace twtest;

namespace {

// Every field the writer handles is set. The title mixes XML-special characters, a double quote,
// an umlaut and a CJK character, to test escaping and encoding in each format. The comments hold a
// line break and the company an ampersand.
DocumentProperties newProperties()
{
    DocumentProperties p;
    p.Title = QStringLiteral("Neuer Titel <&> \"ü\" \u4e2d");
    p.Subject = QStringLiteral("Subject");
    p.Author = QStringLiteral("Ann Author");
    p.Keywords = QStringLiteral("alpha, beta");
    p.Comments = QStringLiteral("Line one\nLine two");
    p.Category = QStringLiteral("Category");
    p.Manager = QStringLiteral("Boss");
    p.Company = QStringLiteral("ACME & Sons");
    return p;
}

// Text of the first element of that name (prefix included) in an XML part; "<none>" without.
QString elementText(const QByteArray& xml, const char* name)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    const pugi::xpath_node n = doc.select_node((QStringLiteral("//") + QLatin1String(name)).toUtf8().constData());
    return n ? QString::fromUtf8(n.node().text().get()) : QStringLiteral("<none>");
}

QStringList folderEntries(const QString& dir)
{
    // Hidden entries are included and the list is sorted by name, so the comparisons catch a
    // leftover temporary file even when its name starts with a dot.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString gsfTool()
{
    // Empty when gsf is not on PATH; the compound tests skip in that case.
    return QStandardPaths::findExecutable(QStringLiteral("gsf"));
}

// Waits up to 30 seconds and returns standard output only. The exit code and standard error are
// not looked at, so a failing run shows up as missing text in the output.
QString runGsf(const QStringList& args)
{
    QProcess p;
    p.start(gsfTool(), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestMetadata : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rewritesPackages_data();
    void rewritesPackages();
    void packageWithoutProperties();
    void compoundDocument();
    void plainFileStreams();
    void untouchable_data();
    void untouchable();
    void valueProblems_data();
    void valueProblems();
    void tooLongValueFailsItsStepOnly();
    void linkStaysALink();

private:
    // A new folder is made for each test function in init and deleted in cleanup, so file names
    // can repeat across tests and data rows.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

// Because the LibreOffice path points at a file that does not exist, legacy formats fail fast. The
// "doc without LibreOffice" row of untouchable expects exactly that failure.
void TestMetadata::initTestCase()
{
    // The legacy formats need LibreOffice; here they must fail without starting one.
    qputenv("TALLYWISE_SOFFICE", "/nonexistent/soffice");
}

void TestMetadata::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Makes the test folder writable again before QTemporaryDir removes it, so its contents can be
// deleted.
void TestMetadata::cleanup()
{
    ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
    m_dir.reset();
}

// The .docx and .odt files are built by the fixtures. The .xlsx and .pptx files are copied from
// the test data folder.
void TestMetadata::rewritesPackages_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("docx") << QStringLiteral("letter.docx");
    QTest::newRow("xlsx") << QStringLiteral("book.xlsx");
    QTest::newRow("pptx") << QStringLiteral("deck.pptx");
    QTest::newRow("odt") << QStringLiteral("letter.odt");
}

void TestMetadata::rewritesPackages()
{
    QFETCH(QString, name);
    const QString file = path(name);
    if (name.endsWith(QLatin1String(".docx")))
        QVERIFY(writeDocx(file));
    else if (name.endsWith(QLatin1String(".odt")))
        QVERIFY(writeOldOdt(file));
    else
        QVERIFY(QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/office/") + name, file));
    // The ODT fixture already carries old metadata; only the Office Open XML packages need old
    // properties added.
    if (!name.endsWith(QLatin1String(".odt")))
        QVERIFY(ageOfficePackage(file));
    // An unusual mode is set so that the later stat check shows the rewritten file keeps its
    // permissions.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    // Two user attributes are set, which is why the expected result text says "2 streams removed".
    QVERIFY(markDownload(file, "user.xdg.origin.url", "https://example.com/" + name.toUtf8()));
    QVERIFY(markDownload(file, "user.xdg.referrer.url", "https://example.com/"));
    QString failure;
    const QString textBefore = documentText(file, &failure);
    QVERIFY2(!textBefore.isEmpty(), qPrintable(failure));
    // This snapshot is compared part by part at the end, to prove that parts other than the
    // property parts are unchanged.
    const QHash<QString, QByteArray> before = packageParts(file);

    // The second value asks the writer to remove the file's user attributes. With false, as in
    // plainFileStreams, the attributes stay and the result text has no stream clause.
    MetadataWriter writer({newProperties(), true});
    const MetaFileResult r = writer.ProcessMetaFile(file);
    QVERIFY2(r.ok(), qPrintable(r.text()));
    QCOMPARE(r.text(), QStringLiteral("properties rewritten; 2 streams removed"));
    QCOMPARE(streamNames(file), QStringList());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // Masking with 07777 compares the permission and special bits only, not the file type bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(documentText(file, &failure), textBefore);
    // Only the document is left in the folder; any temporary file the writer used has been renamed
    // or removed.
    QCOMPARE(folderEntries(m_dir->path()), QStringList{name});  // no temporary file left

    const QHash<QString, QByteArray> after = packageParts(file);
    const DocumentProperties p = newProperties();
    QStringList propertyParts;
    // propertyParts lists the parts that may legitimately change; every other part must match the
    // snapshot byte for byte.
    if (name.endsWith(QLatin1String(".odt"))) {
        propertyParts << QStringLiteral("meta.xml");
        const QByteArray meta = after.value(QStringLiteral("meta.xml"));
        QCOMPARE(elementText(meta, "dc:title"), p.Title);
        // For ODT, the author fills both the initial creator and the creator.
        QCOMPARE(elementText(meta, "meta:initial-creator"), p.Author);
        QCOMPARE(elementText(meta, "dc:creator"), p.Author);
        QCOMPARE(elementText(meta, "dc:description"), p.Comments);
        // The generator is replaced with the writer's own name instead of keeping "Old Office".
        QCOMPARE(elementText(meta, "meta:generator"), QStringLiteral("Tallywise\u2122"));
        QVERIFY(!meta.contains("user-defined"));
        QVERIFY(!meta.contains("document-statistic"));
        // The mimetype stays the first entry, stored uncompressed.
        int code = 0;
        // libzip is opened directly because packageParts keeps neither entry order nor compression
        // method.
        zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
        QVERIFY(za);
        zip_stat_t first;
        QCOMPARE(zip_stat_index(za, 0, 0, &first), 0);
        QCOMPARE(QByteArray(first.name), QByteArray("mimetype"));
        QCOMPARE(int(first.comp_method), int(ZIP_CM_STORE));
        zip_discard(za);
    } else {
        // For Office Open XML, the relationships and content types may change along with the core
        // and app parts.
        propertyParts << QStringLiteral("docprops/core.xml") << QStringLiteral("docprops/app.xml")
                      << QStringLiteral("_rels/.rels") << QStringLiteral("[content_types].xml");
        const QByteArray core = after.value(QStringLiteral("docprops/core.xml"));
        const QByteArray app = after.value(QStringLiteral("docprops/app.xml"));
        QCOMPARE(elementText(core, "dc:title"), p.Title);
        QCOMPARE(elementText(core, "dc:subject"), p.Subject);
        QCOMPARE(elementText(core, "dc:creator"), p.Author);
        // The last-modified-by field is also set to the author rather than keeping "Old Editor".
        QCOMPARE(elementText(core, "cp:lastModifiedBy"), p.Author);
        QCOMPARE(elementText(core, "cp:keywords"), p.Keywords);
        QCOMPARE(elementText(core, "dc:description"), p.Comments);
        QCOMPARE(elementText(core, "cp:category"), p.Category);
        // The revision and creation date are removed rather than rewritten.
        QCOMPARE(elementText(core, "cp:revision"), QStringLiteral("<none>"));
        QCOMPARE(elementText(core, "dcterms:created"), QStringLiteral("<none>"));
        QCOMPARE(elementText(app, "Company"), p.Company);
        QCOMPARE(elementText(app, "Manager"), p.Manager);
        QCOMPARE(elementText(app, "Application"), QStringLiteral("Tallywise\u2122"));
        QCOMPARE(elementText(app, "TotalTime"), QStringLiteral("<none>"));
        QCOMPARE(elementText(app, "Template"), QStringLiteral("<none>"));
        // The custom part is removed along with its relationship and its content type Override.
        QVERIFY(!after.contains(QStringLiteral("docprops/custom.xml")));
        QVERIFY(!after.value(QStringLiteral("_rels/.rels")).contains("custom-properties"));
        QVERIFY(!after.value(QStringLiteral("[content_types].xml")).contains("custom"));
        // The main document relationship must survive the editing of the relationships part.
        QVERIFY(after.value(QStringLiteral("_rels/.rels")).contains("officeDocument"));
    }
    // Every old text value in the fixtures contains "Old ", so this catches any old value left in
    // any part, including the property parts themselves.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(!it.value().contains("Old "), qPrintable(it.key()));  // no old value anywhere
    // Every other part is as it was.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The custom part is skipped here because it no longer exists after the rewrite.
        if (propertyParts.contains(it.key()) || it.key() == QLatin1String("docprops/custom.xml"))
            continue;
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
}

// Called with false, so no attributes are removed and the result text has no stream clause.
void TestMetadata::packageWithoutProperties()
{
    // A package that never had properties gets both parts, their relationships and types.
    const QString file = path(QStringLiteral("bare.docx"));
    QVERIFY(writeDocx(file));
    const QString text = documentText(file);
    QVERIFY(text.contains(QLatin1String("Hello metadata world")));
    MetadataWriter writer({newProperties(), false});
    const MetaFileResult r = writer.ProcessMetaFile(file);
    QCOMPARE(r.text(), QStringLiteral("properties rewritten"));
    const QHash<QString, QByteArray> parts = packageParts(file);
    QCOMPARE(elementText(parts.value(QStringLiteral("docprops/core.xml")), "dc:creator"), QStringLiteral("Ann Author"));
    QCOMPARE(elementText(parts.value(QStringLiteral("docprops/app.xml")), "Company"), QStringLiteral("ACME & Sons"));
    tw::OoxmlPackage pkg;
    QVERIFY(pkg.open(file));
    // Checks that the writer also created the relationships that point at the two new parts, not
    // only the parts themselves.
    QCOMPARE(pkg.relationshipOfType(QString(), QStringLiteral("/metadata/core-properties")).target,
             QStringLiteral("docProps/core.xml"));
    QCOMPARE(pkg.relationshipOfType(QString(), QStringLiteral("/extended-properties")).target,
             QStringLiteral("docProps/app.xml"));
    const QByteArray types = parts.value(QStringLiteral("[content_types].xml"));
    // The core-properties Override is checked with its exact content type; the app Override is
    // checked only by its part name.
    QVERIFY(types.contains("PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\""));
    QVERIFY(types.contains("PartName=\"/docProps/app.xml\""));
    QCOMPARE(documentText(file), text);
}

void TestMetadata::compoundDocument()
{
    if (gsfTool().isEmpty())
        QSKIP("the gsf tool (libgsf-bin) is not installed");
    // A compound file with a stream and a storage, given old property sets first. The .msg
    // name has no reader here: the check is the copy's structure alone.
    const QString src = path(QStringLiteral("src"));
    QVERIFY(QDir().mkpath(src + QStringLiteral("/Storage")));
    // Each byte is i*7 truncated to a char, for example i=37 gives 259, stored as 3. A varying
    // pattern makes a misplaced or reordered sector show up when the stream is read back.
    QByteArray body(70000, 'x');  // beyond the small-block size
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7);
    QVERIFY(writeFile(src + QStringLiteral("/Contents"), body));
    QVERIFY(writeFile(src + QStringLiteral("/Storage/Inner"), "inner stream"));
    const QString plain = path(QStringLiteral("plain.msg"));
    QProcess create;
    create.setWorkingDirectory(src);
    // Names are resolved in the working folder, so the Contents file becomes a stream and the
    // Storage folder becomes a storage holding Inner.
    create.start(gsfTool(), {QStringLiteral("createole"), plain, QStringLiteral("Contents"), QStringLiteral("Storage")});
    QVERIFY(create.waitForFinished(30000) && create.exitCode() == 0);
    DocumentProperties old;
    old.Author = QStringLiteral("Old Author");
    old.Company = QStringLiteral("Old Company");
    old.Title = QStringLiteral("Old Title");
    const QString file = path(QStringLiteral("mail.msg"));
    QVERIFY(QFile::copy(plain, file));
    QString why;
    // The same old values are passed for both property sets, writing a copy of plain into file.
    // The check that follows confirms the old author is really there before the rewrite.
    QVERIFY2(WriteCompoundCopy(plain, file, {&old, &old}, &why), qPrintable(why));
    QVERIFY(runGsf({QStringLiteral("props"), file, QStringLiteral("dc:creator")}).contains(QLatin1String("Old Author")));

    MetadataWriter writer({newProperties(), true});
    const MetaFileResult r = writer.ProcessMetaFile(file);
    // No user attributes were set on this file, so the stream clause reads "no extra streams".
    QCOMPARE(r.text(), QStringLiteral("properties rewritten; no extra streams"));
    const DocumentProperties p = newProperties();
    const QString props = runGsf({QStringLiteral("props"), file, QStringLiteral("dc:title"), QStringLiteral("dc:creator"),
                                  QStringLiteral("gsf:last-saved-by"), QStringLiteral("dc:publisher"),
                                  QStringLiteral("gsf:manager"), QStringLiteral("gsf:category"),
                                  QStringLiteral("meta:generator"), QStringLiteral("msole:codepage")});
    // gsf prints each property as name, colon, tab, "=" and the value in quotes, with escaped
    // quotes and the UTF-8 bytes of non-ASCII characters in octal: ü is \303\274 and the CJK
    // character is \344\270\255. Code page 1200 is UTF-16.
    for (const QString& expected :
         {QStringLiteral("dc:title: \t= \"Neuer Titel <&> \\\"\\303\\274\\\" \\344\\270\\255\""),
          QStringLiteral("dc:creator: \t= \"Ann Author\""), QStringLiteral("gsf:last-saved-by: \t= \"Ann Author\""),
          QStringLiteral("dc:publisher: \t= \"ACME & Sons\""), QStringLiteral("gsf:manager: \t= \"Boss\""),
          QStringLiteral("gsf:category: \t= \"Category\""), QStringLiteral("msole:codepage: \t= 1200")})
        QVERIFY2(props.contains(expected), qPrintable(props));
    // Exactly the eight summary and three document summary properties (and the code pages).
    const QStringList listed = runGsf({QStringLiteral("listprops"), file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The whole list is compared, so any property left over from the old sets, or any extra one
    // added, fails the test.
    QCOMPARE(listed, (QStringList{QStringLiteral("dc:creator"), QStringLiteral("dc:description"),
                                  QStringLiteral("dc:keywords"), QStringLiteral("dc:publisher"),
                                  QStringLiteral("dc:subject"), QStringLiteral("dc:title"),
                                  QStringLiteral("gsf:category"), QStringLiteral("gsf:last-saved-by"),
                                  QStringLiteral("gsf:manager"), QStringLiteral("meta:generator"),
                                  QStringLiteral("meta:template"), QStringLiteral("msole:codepage")}));
    QProcess cat;
    // Reading both streams back, including the one inside the storage, shows the rewrite kept the
    // file's contents and structure.
    cat.start(gsfTool(), {QStringLiteral("cat"), file, QStringLiteral("Contents")});
    QVERIFY(cat.waitForFinished(30000));
    QCOMPARE(cat.readAllStandardOutput(), body);
    cat.start(gsfTool(), {QStringLiteral("cat"), file, QStringLiteral("Storage/Inner")});
    QVERIFY(cat.waitForFinished(30000));
    QCOMPARE(cat.readAllStandardOutput(), QByteArray("inner stream"));
}

void TestMetadata::plainFileStreams()
{
    const QString file = path(QStringLiteral("download.txt"));
    QVERIFY(writeFile(file, "downloaded text\n"));
    QVERIFY(markDownload(file, "user.xdg.origin.url", "https://example.com/download.txt"));
    QVERIFY(markDownload(file, "user.xdg.referrer.url", "https://example.com/"));
    const QByteArray bytes = fileBytes(file);

    // A plain text file has no document properties. With attribute removal off, the writer reports
    // that, counts it as success and leaves both attributes in place.
    MetadataWriter keep({newProperties(), false});
    MetaFileResult r = keep.ProcessMetaFile(file);
    QCOMPARE(r.text(), QStringLiteral("no document properties"));
    QVERIFY(r.ok());
    QCOMPARE(streamNames(file), (QStringList{QStringLiteral("user.xdg.origin.url"), QStringLiteral("user.xdg.referrer.url")}));

    MetadataWriter clear({newProperties(), true});
    // With removal on, only the attributes go; the file's bytes stay as they were.
    r = clear.ProcessMetaFile(file);
    QCOMPARE(r.text(), QStringLiteral("no document properties; 2 streams removed"));
    QCOMPARE(r.streamsRemoved, 2);
    QCOMPARE(streamNames(file), QStringList());
    QCOMPARE(fileBytes(file), bytes);
    // A second run finds nothing left to remove and reports "no extra streams".
    r = clear.ProcessMetaFile(file);
    QCOMPARE(r.text(), QStringLiteral("no document properties; no extra streams"));
}

// "how" selects how the file is set up before the writer runs, and "reason" is the prefix the
// result text must start with.
void TestMetadata::untouchable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged docx") << "damaged.docx" << "garbage" << "not changed: the document is damaged or not of the kind its name says";
    QTest::newRow("truncated docx") << "cut.docx" << "truncate" << "not changed: the document is damaged or not of the kind its name says";
    QTest::newRow("truncated compound") << "cut.msg" << "truncate-compound" << "not changed: not a readable compound document";
    // A compound file named .doc needs LibreOffice, which initTestCase points at a missing
    // program. The reason ends in ": " because details follow it.
    QTest::newRow("doc without LibreOffice") << "letter.doc" << "compound" << "not changed: the document cannot be read: ";
    QTest::newRow("read-only file") << "locked.docx" << "read-only" << "not changed: the file is read-only";
    QTest::newRow("read-only folder") << "shelf/letter.docx" << "read-only folder" << "not changed: the folder is read-only";
    QTest::newRow("hard link") << "linked.docx" << "hard link" << "not changed: the file has other names (hard links)";
    QTest::newRow("missing") << "missing.docx" << "missing" << "not changed: the file does not exist";
}

void TestMetadata::untouchable()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString file = path(name);
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    if (how == QLatin1String("garbage")) {
        // The content starts with the zip local file header signature but nothing valid follows.
        QVERIFY(writeFile(file, "PK\x03\x04 this is not a package at all"));
    } else if (how == QLatin1String("truncate")) {
        QVERIFY(writeDocx(file) && ageOfficePackage(file));
        // Cutting the aged package in half loses the zip central directory at its end.
        QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
    } else if (how == QLatin1String("truncate-compound") || how == QLatin1String("compound")) {
        if (gsfTool().isEmpty())
            QSKIP("the gsf tool (libgsf-bin) is not installed");
        // A 20000-byte WordDocument stream is packed into a compound file, and the source file is
        // removed so only the test file stays in the folder. The truncate-compound row then cuts
        // the result to 1024 bytes.
        QVERIFY(writeFile(path(QStringLiteral("WordDocument")), QByteArray(20000, 'w')));
        QProcess create;
        create.setWorkingDirectory(m_dir->path());
        create.start(gsfTool(), {QStringLiteral("createole"), file, QStringLiteral("WordDocument")});
        QVERIFY(create.waitForFinished(30000) && create.exitCode() == 0);
        QFile::remove(path(QStringLiteral("WordDocument")));
        if (how == QLatin1String("truncate-compound"))
            QVERIFY(QFile::resize(file, 1024));
    } else if (how != QLatin1String("missing")) {
        QVERIFY(writeDocx(file) && ageOfficePackage(file));
    }
    if (how == QLatin1String("read-only"))
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0444) == 0);
    if (how == QLatin1String("hard link"))
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(path(QStringLiteral("other.docx"))).constData()) == 0);
    // The listing is taken before the folder is made read-only.
    const QStringList entries = folderEntries(folder);
    if (how == QLatin1String("read-only folder"))
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    // For the missing row both snapshots describe a missing file and still compare equal
    // afterwards.
    const QByteArray bytes = fileBytes(file);
    const QDateTime modified = QFileInfo(file).lastModified();

    MetadataWriter writer({newProperties(), false});
    const MetaFileResult r = writer.ProcessMetaFile(file);
    QVERIFY(!r.ok());
    QVERIFY2(r.text().startsWith(reason), qPrintable(r.text()));
    // All three steps must be marked failed: none of them may run on a file that cannot be
    // changed.
    for (const MetaStep* step : {&r.deleteSets, &r.writeSummary, &r.writeDocumentSummary})
        QCOMPARE(step->state, StepState::Failed);
    QCOMPARE(fileBytes(file), bytes);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QCOMPARE(folderEntries(folder), entries);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// 255 characters is the longest accepted length. Tab, CR and LF are allowed but other control
// characters are not; U+FFFF and a lone high surrogate are rejected, while a valid surrogate pair
// is accepted. Markup is accepted.
void TestMetadata::valueProblems_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("writable");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("255 characters") << QString(255, QLatin1Char('a')) << true;
    QTest::newRow("256 characters") << QString(256, QLatin1Char('a')) << false;
    QTest::newRow("tab and line breaks") << QStringLiteral("a\tb\r\nc") << true;
    QTest::newRow("control character") << QStringLiteral("a\x01b") << false;
    QTest::newRow("non-character") << QString(QChar(0xFFFF)) << false;
    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << true;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    QTest::newRow("markup") << QStringLiteral("<b>&amp;\"'</b>") << true;
}

void TestMetadata::valueProblems()
{
    QFETCH(QString, value);
    QFETCH(bool, writable);
    // An empty problem text means the value can be written.
    QCOMPARE(propertyValueProblem(QStringLiteral("title"), value).isEmpty(), writable);
}

void TestMetadata::tooLongValueFailsItsStepOnly()
{
    // The summary cannot be written; the other steps still run.
    const QString file = path(QStringLiteral("long.docx"));
    QVERIFY(writeDocx(file) && ageOfficePackage(file));
    DocumentProperties p = newProperties();
    p.Title = QString(256, QLatin1Char('t'));
    // A 256-character title is one over the limit, so the summary step fails while the other steps
    // run.
    MetadataWriter writer({p, false});
    const MetaFileResult r = writer.ProcessMetaFile(file);
    QVERIFY(!r.ok());
    QCOMPARE(r.deleteSets.state, StepState::Done);
    QCOMPARE(r.writeSummary.state, StepState::Failed);
    QCOMPARE(r.writeDocumentSummary.state, StepState::Done);
    QCOMPARE(r.text(), QStringLiteral("properties removed, summary not written: the title is longer than 255 characters"));
    const QHash<QString, QByteArray> parts = packageParts(file);
    // The old author was deleted and the failed summary step did not write a new one, so the
    // creator is absent. The category and company come from the document summary step, which did
    // complete.
    QCOMPARE(elementText(parts.value(QStringLiteral("docprops/core.xml")), "dc:creator"), QStringLiteral("<none>"));
    QCOMPARE(elementText(parts.value(QStringLiteral("docprops/core.xml")), "cp:category"), QStringLiteral("Category"));
    QCOMPARE(elementText(parts.value(QStringLiteral("docprops/app.xml")), "Company"), QStringLiteral("ACME & Sons"));
}

void TestMetadata::linkStaysALink()
{
    const QString file = path(QStringLiteral("real.docx"));
    const QString link = path(QStringLiteral("link.docx"));
    QVERIFY(writeDocx(file) && ageOfficePackage(file));
    QVERIFY(QFile::link(file, link));
    MetadataWriter writer({newProperties(), false});
    // Processing the file through a symbolic link must rewrite its target, leaving the link itself
    // a link.
    QVERIFY(writer.ProcessMetaFile(link).ok());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(elementText(packageParts(file).value(QStringLiteral("docprops/core.xml")), "dc:creator"),
             QStringLiteral("Ann Author"));
}

QTEST_GUILESS_MAIN(TestMetadata)
#include "tst_metadata.moc"
