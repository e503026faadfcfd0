// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "InvoiceFiller.h"

#include "DocxPackageWriter.h"
#include "DocxTable.h"
#include "DocxTagReplacer.h"
#include "InvoiceTags.h"
#include "ReportGenerator.h"
#include "settings/Paths.h"
#include "ReportResources.h"
#include "ReportTable.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"
#include "StatisticsExport.h"
#include "extraction/office/OoxmlPackage.h"
#include "batch/Host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstring>

namespace tw {

// Shown when no invoice template has been chosen; the other message and progress constants below
// are the texts MakeInvoice hands back as pendingText or passes to host->DoProgress.
const QString kSelectInvoiceTemplateFirst = QStringLiteral("Please select invoice template file first!");
const QString kInvoiceTemplateMissing = QStringLiteral("Report invoice template file doesn't exist!");
const QString kErrorGeneratingInvoice = QStringLiteral("Error generating invoice!");
const QString kErrorConnectingLibreOffice = QStringLiteral("Error connecting to LibreOffice!");
const QString kErrorConvertingInvoiceToPdf = QStringLiteral("Error converting invoice to PDF!");
const QString kMakingInvoice = QStringLiteral("Making the invoice...");
const QString kConvertingInvoiceToPdf = QStringLiteral("Converting the invoice to PDF...");
// Only this default name falls back to the shipped template in ResolveInvoiceTemplate; any other
// missing name is reported as Missing.
const QString kDefaultInvoiceTemplateName = QStringLiteral("Invoice.dot");
const QString kShippedInvoiceTemplateName = QStringLiteral("Invoice.dotx");

namespace {

const char* const kDocumentMainType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
// The four main-part content types accepted as Word: document, template, and their macro-enabled
// forms, all rewritten to kDocumentMainType by makeDocument.
const char* const kWordMainTypes[] = {
    kDocumentMainType,
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};
const char* const kVbaContentType = "application/vnd.ms-office.vbaProject";
const QString kContentTypesPart = QStringLiteral("[Content_Types].xml");

// Collects pugixml's output in memory so an edited part can be stored in PackageEdits as bytes.
struct XmlBytes : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

QByteArray saveXml(const pugi::xml_document& doc)
{
    XmlBytes out;
    // The declaration is written by hand, with standalone="yes" and CRLF, and
    // format_no_declaration stops pugixml adding a second one; format_raw adds no indentation, so
    // no whitespace appears between elements.
    out.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.bytes;
}

// Content-type entries name parts with a leading slash in any case, while the package indexes them
// lower case without it: "/Word/Document.xml" becomes "word/document.xml".
QString partNameOf(const char* contentTypesPartName)
{
    QString name = QString::fromUtf8(contentTypesPartName);
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name.toLower();
}

// A template opened as a WordprocessingML package: the package, its main part and the
// parsed content types.
struct WordPackage {
    OoxmlPackage package;
    QString mainPart;  // lower case, as the package indexes it
    pugi::xml_document contentTypes;
    // Stays null unless an Override for mainPart carries one of kWordMainTypes; open returns
    // whether it was found, so users may rely on it after a true result.
    pugi::xml_node mainOverride;  // the content types entry of the main part

    bool open(const QString& file, QString* error)
    {
        if (!package.open(file, error))
            return false;
        mainPart = package.mainPart().toLower();
        if (mainPart.isEmpty() || !package.hasPart(mainPart) || !package.loadXml(kContentTypesPart, contentTypes, error)) {
            // Keeps a message the package already gave and adds the generic one only when there is
            // none.
            if (error && error->isEmpty())
                *error = QStringLiteral("No main document in %1").arg(QDir::toNativeSeparators(file));
            return false;
        }
        // Every Override is checked; when several match the main part, the last one wins.
        for (pugi::xml_node o : contentTypes.document_element().children()) {
            if (std::strcmp(localName(o), "Override") == 0 && partNameOf(o.attribute("PartName").value()) == mainPart) {
                for (const char* type : kWordMainTypes)
                    if (std::strcmp(o.attribute("ContentType").value(), type) == 0)
                        mainOverride = o;
            }
        }
        if (!mainOverride && error)
            *error = QStringLiteral("%1 is not a Word document").arg(QDir::toNativeSeparators(file));
        return bool(mainOverride);
    }
};

// Both macro-enabled types in kWordMainTypes contain this substring; the two plain types do not.
bool isMacroType(const char* type) { return std::strstr(type, "macroEnabled") != nullptr; }

// A document made from a template is a document: the main part's content type says so.
// Macros stay with the template (a .docx cannot hold them): the project and its data go.
void makeDocument(WordPackage& wp, PackageEdits& edits, QString* error)
{
    // Read before the next line overwrites the type, otherwise macros would always be false.
    const bool macros = isMacroType(wp.mainOverride.attribute("ContentType").value());
    wp.mainOverride.attribute("ContentType").set_value(kDocumentMainType);
    if (macros) {
        QVector<OoxmlPackage::Relationship> gone;
        // For each internal vbaProject relationship of the main part, the parts it points to
        // internally (such as its data), the project itself and its own .rels part are marked
        // removed, all in lower case to match the package's keys.
        for (const OoxmlPackage::Relationship& rel : wp.package.relationships(wp.mainPart))
            if (!rel.external && rel.type.endsWith(QLatin1String("/vbaProject"))) {
                gone << rel;
                for (const OoxmlPackage::Relationship& inner : wp.package.relationships(rel.target))
                    if (!inner.external)
                        edits.removed.insert(inner.target.toLower());
                edits.removed.insert(rel.target.toLower());
                edits.removed.insert(OoxmlPackage::relsPartOf(rel.target).toLower());
            }
        const QString relsPart = OoxmlPackage::relsPartOf(wp.mainPart);
        pugi::xml_document rels;
        // The main part's .rels is rewritten only when a project was found and the .rels loads;
        // the entries whose Id matches a removed relationship are dropped.
        if (!gone.isEmpty() && wp.package.loadXml(relsPart, rels, error)) {
            for (pugi::xml_node r = rels.document_element().first_child(); r;) {
                // The sibling is taken before a possible removal so the walk can go on past a
                // removed node.
                pugi::xml_node next = r.next_sibling();
                for (const OoxmlPackage::Relationship& g : gone)
                    if (QString::fromUtf8(r.attribute("Id").value()) == g.id)
                        rels.document_element().remove_child(r);
                r = next;
            }
            edits.replaced.insert(relsPart.toLower(), saveXml(rels));
        }
    }
    pugi::xml_node types = wp.contentTypes.document_element();
    for (pugi::xml_node n = types.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        // Overrides of removed parts are dropped so the content types name no part the new package
        // lacks; the vbaProject Default goes only when the template had macros.
        const bool removedPart = std::strcmp(localName(n), "Override") == 0
            && edits.removed.contains(partNameOf(n.attribute("PartName").value()));
        const bool vbaDefault = macros && std::strcmp(localName(n), "Default") == 0
            && std::strcmp(n.attribute("ContentType").value(), kVbaContentType) == 0;
        if (removedPart || vbaDefault)
            types.remove_child(n);
        n = next;
    }
    // Always replaced, because the main Override's content type changed even when nothing was
    // removed.
    edits.replaced.insert(kContentTypesPart.toLower(), saveXml(wp.contentTypes));
}

// The new document's creation and change times are now, as for any new document.
void stampCoreProperties(const WordPackage& wp, PackageEdits& edits)
{
    const OoxmlPackage::Relationship core = wp.package.relationshipOfType(QString(), QStringLiteral("/core-properties"));
    pugi::xml_document doc;
    // With no core-properties part, an external one or one that does not load, the template's
    // properties stay as they are.
    if (core.target.isEmpty() || core.external || !wp.package.loadXml(core.target, doc))
        return;
    // UTC in Qt::ISODate form, which ends in "Z".
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    // Only the root's direct children named created or modified are set, matched by local name
    // whatever their prefix.
    for (pugi::xml_node n : doc.document_element().children())
        if (std::strcmp(localName(n), "created") == 0 || std::strcmp(localName(n), "modified") == 0)
            n.text().set(now.constData());
    edits.replaced.insert(core.target.toLower(), saveXml(doc));
}

// The size of text without a size of its own: the default paragraph style's, else the
// document defaults'; without styles word processors differ (10 or 12 points).
int defaultFontHalfPoints(const WordPackage& wp)
{
    const OoxmlPackage::Relationship rel = wp.package.relationshipOfType(wp.mainPart, QStringLiteral("/styles"));
    pugi::xml_document styles;
    // No styles part: 24 half-points, i.e. 12 pt.
    if (rel.target.isEmpty() || rel.external || !wp.package.loadXml(rel.target, styles))
        return 24;
    const WordNames w(styles.document_element());
    // w:sz is in half-points; a missing or unreadable size reads 0, which the callers treat as
    // unset, so sz="22" gives 22 (11 pt).
    auto sizeOf = [&](const pugi::xml_node& rPr) { return w.child(rPr, "sz").attribute(w("val").c_str()).as_int(0); };
    for (pugi::xml_node style : styles.document_element().children(w("style").c_str()))
        if (std::strcmp(style.attribute(w("type").c_str()).value(), "paragraph") == 0
            && style.attribute(w("default").c_str()).as_bool() && sizeOf(w.child(style, "rPr")) > 0)
            return sizeOf(w.child(style, "rPr"));
    // Falls back to docDefaults/rPrDefault/rPr, and to 20 half-points (10 pt) when that has no
    // size either.
    const int defaults = sizeOf(w.child(w.child(w.child(styles.document_element(), "docDefaults"), "rPrDefault"), "rPr"));
    return defaults > 0 ? defaults : 20;
}

// Decides whether a file that fails to open as a package is final (an OOXML name) or worth
// converting through LibreOffice.
bool isOoxmlName(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    return suffix == QLatin1String("docx") || suffix == QLatin1String("docm") || suffix == QLatin1String("dotx")
        || suffix == QLatin1String("dotm");
}

InvoiceResult failed(const QString& pendingText, const QString& details)
{
    InvoiceResult r;
    r.status = InvoiceResult::Status::Failed;
    r.pendingText = pendingText;
    r.details = details;
    return r;
}

InvoiceResult cancelled()
{
    InvoiceResult r;
    r.status = InvoiceResult::Status::Cancelled;
    return r;
}

// Only a missing or unstartable LibreOffice gets the connection message; other failures keep the
// caller's text, with c.error as details.
QString libreOfficeMessage(const SofficeResult& c, const QString& otherwise)
{
    return c.status == SofficeResult::Status::NotInstalled || c.status == SofficeResult::Status::StartFailed
        ? kErrorConnectingLibreOffice
        : otherwise;
}

} // namespace

bool InstallShippedInvoiceTemplate(QString* path, QString* error)
{
    // path is reported even when writing fails, and an existing file is kept as it is, not
    // rewritten.
    const QString file = Paths::programFolder() + QLatin1Char('/') + kShippedInvoiceTemplateName;
    if (path)
        *path = file;
    if (QFileInfo(file).isFile())
        return true;
    if (!Paths::ensureFolder(Paths::programFolder(), error))
        return false;
    QSaveFile f(file);
    const QByteArray bytes = ShippedInvoiceTemplate();
    // QSaveFile replaces the file only on commit after a complete write; on any failure the target
    // is left untouched.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(file), f.errorString());
    return false;
}

InvoiceTemplateCheck ResolveInvoiceTemplate(const QString& field, QString& path)
{
    const QString name = field.trimmed();
    path.clear();
    if (name.isEmpty())
        return InvoiceTemplateCheck::NotChosen;
    // A relative name is taken from the program's folder and an absolute one stays as it is; path
    // keeps this value for the message even when Missing is returned.
    path = QDir::cleanPath(QDir(Paths::programFolder()).absoluteFilePath(name));
    if (QFileInfo(path).isFile())
        return InvoiceTemplateCheck::Ok;
    // Case-insensitive, so "invoice.DOT" also falls back to the shipped template.
    if (name.compare(kDefaultInvoiceTemplateName, Qt::CaseInsensitive) == 0) {
        QString shipped;
        if (InstallShippedInvoiceTemplate(&shipped)) {
            path = shipped;
            return InvoiceTemplateCheck::Ok;
        }
    }
    return InvoiceTemplateCheck::Missing;
}

QString InvoicesFolder() { return Paths::tallywiseDocumentsFolder() + QStringLiteral("/Invoices"); }

QString DefaultInvoiceFile(const QString& folder, const QDateTime& now)
{
    const QString stem = folder + QStringLiteral("/Invoice ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString file = stem + QStringLiteral(".docx");
    // A stem "…/Invoice <time>" gives "<stem>.docx", then "<stem> (2).docx" and so on until
    // neither the .docx nor its PDF twin exists.
    for (int n = 2; QFileInfo::exists(file) || QFileInfo::exists(InvoicePdfFile(file)); ++n)
        file = stem + QStringLiteral(" (%1).docx").arg(n);
    return file;
}

QString InvoicePdfFile(const QString& invoiceFile)
{
    const QFileInfo fi(invoiceFile);
    // completeBaseName drops only the last suffix: "Jan.v2.docx" gives "Jan.v2.pdf" in the same
    // folder.
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".pdf");
}

bool FillInvoiceDocument(QByteArray& documentXml, const ReportSettings& rs, const TTotals& totals,
                         const ReportTable& table, int fontHalfPoints, QString* error)
{
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text nodes made only of whitespace, so a w:t holding just spaces is
    // not lost on the way through.
    const pugi::xml_parse_result parsed = doc.load_buffer(documentXml.constData(), size_t(documentXml.size()),
                                                         pugi::parse_default | pugi::parse_ws_pcdata);
    const WordNames w(doc.document_element());
    if (!parsed || !w.is(doc.document_element(), "document")) {
        if (error)
            *error = parsed ? QStringLiteral("The main part is not a WordprocessingML document")
                            : QStringLiteral("Damaged XML in the main part: %1").arg(QString::fromUtf8(parsed.description()));
        return false;
    }
    DocxTagReplacer replacer(doc.document_element());
    // Tags are replaced in InvoiceTagNames order; <%files_data%> is skipped here and handled last,
    // so text inserted for it is never searched for other tags.
    for (const QString& tag : InvoiceTagNames())
        if (tag != kFilesDataTag)
            replacer.replaceText(tag, [&] { return InvoiceTagValue(tag, rs, totals); });
    // With no table rows the tag is replaced by empty text, leaving its paragraph in place instead
    // of splitting it.
    if (table.rows.isEmpty()) {
        replacer.replaceText(kFilesDataTag, [] { return QString(); });
    } else {
        replacer.replaceWithBlocks(kFilesDataTag, [&](pugi::xml_node parent, pugi::xml_node after, pugi::xml_node rPr) {
            // In a table cell the table takes the cell's width less its usual margins.
            int width = replacer.textWidthTwips();
            const pugi::xml_node tcW = w.child(w.child(parent, "tcPr"), "tcW");
            if (w.is(parent, "tc") && std::strcmp(tcW.attribute(w("type").c_str()).value(), "dxa") == 0)
                width = qMax(1440, tcW.attribute(w("w").c_str()).as_int(0) - 216);
            InsertDocxTable(parent, after, table, rPr, width, fontHalfPoints, w);
        });
    }
    documentXml = saveXml(doc);
    return true;
}

InvoiceResult MakeInvoice(const QVector<TListRecord>& rows, const TStatistics& global, const ReportSettings& rs,
                          const InvoiceRequest& request, IHost* host)
{
    // An empty list yields a default result, whose status is NoRows; no file is touched.
    if (rows.isEmpty())
        return InvoiceResult();
    ReportInput input;
    QString error;
    if (!CollectReportInput(rows, global, rs.pricing, input, &error))
        return failed(kErrorGeneratingInvoice, error);

    if (!QFileInfo(request.templateFile).isFile())
        return failed(kInvoiceTemplateMissing, QDir::toNativeSeparators(request.templateFile));

    // Where it goes: never over an existing file without a Yes, never over the template.
    QString out = request.outputFile;
    if (out.isEmpty()) {
        if (!Paths::ensureFolder(InvoicesFolder(), &error))
            return failed(kErrorGeneratingInvoice, error);
        out = DefaultInvoiceFile();
    }
    // Made absolute so the template comparison below and the PDF path work from a full path.
    out = QFileInfo(out).absoluteFilePath();
    QString pdf;
    if (request.pdf)
        pdf = request.pdfFile.isEmpty() ? InvoicePdfFile(out) : QFileInfo(request.pdfFile).absoluteFilePath();
    // Both targets are checked; pdf is empty when no PDF was asked for and is skipped.
    for (const QString& file : {out, pdf}) {
        if (file.isEmpty())
            continue;
        const QFileInfo fi(file);
        // canonicalFilePath is empty for files that do not exist, hence the exists() test before
        // comparing with the template.
        if (fi.exists() && fi.canonicalFilePath() == QFileInfo(request.templateFile).canonicalFilePath())
            return failed(kErrorGeneratingInvoice, QStringLiteral("The invoice would replace its own template %1")
                                                       .arg(QDir::toNativeSeparators(request.templateFile)));
        if (fi.isDir())
            return failed(kErrorGeneratingInvoice, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(file)));
        // Each existing target needs replaceExisting or a Yes from host; with no host, or a No,
        // nothing is written and the run is Cancelled.
        if (fi.exists() && !request.replaceExisting && !(host && host->AskYesNo(kFileExistsQuestion)))
            return cancelled();
    }
    if (!Paths::ensureFolder(QFileInfo(out).absolutePath(), &error))
        return failed(kErrorGeneratingInvoice, error);

    if (host)
        host->DoProgress(kMakingInvoice, 0, 0);
    // The template as a WordprocessingML package; other formats through LibreOffice.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tallywise-invoice-XXXXXX"));
    QString source = request.templateFile;
    WordPackage wp;
    // A template that opens as a Word package is used directly; an OOXML-named file that fails is
    // an error, anything else is converted to template.docx in work and opened again.
    if (!wp.open(source, &error)) {
        if (isOoxmlName(source))
            return failed(kErrorGeneratingInvoice, error);
        if (!work.isValid())
            return failed(kErrorGeneratingInvoice, work.errorString());
        source = work.filePath(QStringLiteral("template.docx"));
        const SofficeResult c = SofficeConvert(request.templateFile, QStringLiteral("docx:MS Word 2007 XML"), source,
                                               request.libreOfficeTimeoutMs, request.cancel);
        if (c.status == SofficeResult::Status::Cancelled)
            return cancelled();
        if (!c.ok())
            return failed(libreOfficeMessage(c, kErrorGeneratingInvoice), c.error);
        // The first open left a message, and open only fills an empty error, so it is cleared to
        // let the second attempt report its own.
        error.clear();
        if (!wp.open(source, &error))
            return failed(kErrorGeneratingInvoice, error);
    }

    PackageEdits edits;
    QByteArray document;
    if (!wp.package.readPart(wp.mainPart, document, &error))
        return failed(kErrorGeneratingInvoice, error);
    QString parserError;
    // A report template that does not parse stops the run before anything is written.
    const ReportTable table = MakeReportTable(request.reportTemplate, input.lines, input.totals, rs, &parserError);
    if (!parserError.isEmpty())
        return failed(kErrorGeneratingInvoice, parserError);
    if (!FillInvoiceDocument(document, rs, input.totals, table, defaultFontHalfPoints(wp), &error))
        return failed(kErrorGeneratingInvoice, error);
    // Keyed by mainPart, already lower case, like the other entries in edits.
    edits.replaced.insert(wp.mainPart, document);
    makeDocument(wp, edits, &error);
    stampCoreProperties(wp, edits);
    // The package is closed before WritePackage reads source, the template or its converted copy,
    // to build out with edits applied.
    wp.package.close();
    if (!WritePackage(source, edits, out, &error))
        return failed(kErrorGeneratingInvoice, error);

    // From here the .docx exists; a PDF step that is cancelled or fails still leaves invoiceFile
    // set.
    InvoiceResult r;
    r.status = InvoiceResult::Status::Written;
    r.invoiceFile = out;
    if (request.pdf) {
        if (host)
            host->DoProgress(kConvertingInvoiceToPdf, 0, 0);
        // The PDF is made from the written invoice, not from the template.
        const SofficeResult c = SofficeConvert(out, QStringLiteral("pdf"), pdf, request.libreOfficeTimeoutMs, request.cancel);
        if (c.status == SofficeResult::Status::Cancelled) {
            r.status = InvoiceResult::Status::Cancelled;
            return r;
        }
        if (!c.ok()) {
            r.status = InvoiceResult::Status::Failed;
            r.pendingText = libreOfficeMessage(c, kErrorConvertingInvoiceToPdf);
            r.details = c.error;
            return r;
        }
        r.pdfFile = pdf;
    }
    return r;
}

} // namespace tw
