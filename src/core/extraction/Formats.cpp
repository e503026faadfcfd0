// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formats.h"

#include "AndroidStrings.h"
#include "AppleStrings.h"
#include "EpubText.h"
#include "HtmlExtractor.h"
#include "IdmlText.h"
#include "MarkdownText.h"
#include "OfficeExtractors.h"
#include "PdfText.h"
#include "PlainText.h"
#include "ProgramSource.h"
#include "PropertiesText.h"
#include "ResourceTreeText.h"
#include "ResxText.h"
#include "SubtitleText.h"
#include "TranslationFileReader.h"
#include "XmlText.h"
#include "io/Latin1List.h"
#include "office/excel/ExcelExtractor.h"
#include "office/libreoffice/ConvertingExtractor.h"
#include "office/odf/OdfSheetsAndSlides.h"
#include "office/odf/OpenOfficeContent.h"
#include "office/powerpoint/PowerPointExtractor.h"
#include "office/publisher/PublisherContent.h"
#include "office/word/WordExtractor.h"

namespace tw {

namespace {

// Builds the rows in dispatch order and is called once, from fileFormats(). Each reader is a
// function-local static, so its address stays valid for the program's lifetime and the rows can
// hold plain pointers to it.
std::vector<FileFormat> makeTable()
{
    // The readers keep no state of their own (that lives in the batch context): one instance
    // serves every file of every batch.
    static HtmlReader html;
    static PdfReader pdf;
    static XmlReader xml;
    // Two instances of the same reader differ only by their constructor flag: the "Text" row uses
    // the one built with false, "Program Sources" the one built with true.
    static TextReader text(false), sources(true);
    static OfficeFamilyReader wordFamily(OfficeFamily::Word), excelFamily(OfficeFamily::Excel),
        publisherFamily(OfficeFamily::Publisher), openOfficeFamily(OfficeFamily::OpenOffice),
        powerPointFamily(OfficeFamily::PowerPoint);
    static word::WordExtractor word;
    static ExcelExtractor excel;
    static PowerPointExtractor powerPoint;
    static OpenOfficeExtractor openDocument;
    static OdfSpreadsheetExtractor openSpreadsheet;
    static OdfPresentationExtractor openPresentation;
    static PublisherExtractor publisher;
    static ConvertingExtractor convertedWord(OfficeFamily::Word, ".docx", "MS Word 2007 XML", ".DOCX");
    static ConvertingExtractor convertedExcel(OfficeFamily::Excel, ".xlsx", "Calc MS Excel 2007 XML", ".XLSX");
    static ConvertingExtractor convertedPowerPoint(OfficeFamily::PowerPoint, ".pptx", "Impress MS PowerPoint 2007 XML",
                                                   ".PPTX");
    static ConvertingExtractor starOffice(OfficeFamily::OpenOffice, ".odt", "writer8", ".ODT");
    // Only the PO reader is given a second reader, the PowerPoint family, so it can pass on a .POT
    // file that is not a gettext template.
    static TranslationFileReader xliff(TranslationFormat::Xliff), po(TranslationFormat::Po, &powerPointFamily),
        tmx(TranslationFormat::Tmx), linguist(TranslationFormat::Ts);
    static SubtitleReader subtitles;
    static PropertiesReader properties;
    static AndroidStringsReader android;
    static AppleStringsReader apple;
    static ResxReader resx;
    static JsonResourceReader json;
    static YamlResourceReader yaml;
    static MarkdownReader markdown;
    static EpubReader epub;
    static IdmlReader idml;

    std::vector<FileFormat> t;
    // Appends a row and returns a reference to it, so the caller can set readers or recognises in
    // the same statement. The reference is valid only until the next push_back, which may
    // reallocate the vector, so anything chained onto a row must be done before the next row is
    // added.
    auto row = [&t](ExtractionMethod method, const char* name, QStringList patterns, QStringList extensions,
                    QStringList prefixes, IExtractor* extractor) -> FileFormat& {
        FileFormat f;
        f.method = method;
        f.dialogName = QLatin1String(name);
        f.dialogPatterns = std::move(patterns);
        f.extensions = std::move(extensions);
        f.prefixes = std::move(prefixes);
        f.extractor = extractor;
        t.push_back(std::move(f));
        return t.back();
    };
    row(ExtractionMethod::Html, "HTML", latin1List({"*.html", "*.htm", "*.shtml", "*.shtm"}),
        latin1List({".HTML", ".HTM", ".SHTML", ".SHTM"}), {}, &html);
    // Bilingual translation files. Before PowerPoint: a .pot is a gettext template unless it is a
    // compound file (a PowerPoint template), which the PO reader hands on.
    row(ExtractionMethod::Translation, "XLIFF", latin1List({"*.xlf", "*.xliff"}), latin1List({".XLF", ".XLIFF"}), {},
        &xliff);
    // .POT is an exact extension here, and it also matches PowerPoint's ".POT" prefix. Because
    // this row comes first and has no recognises, both lookups stop here for .POT.
    row(ExtractionMethod::Translation, "Gettext PO", latin1List({"*.po", "*.pot"}), latin1List({".PO", ".POT"}), {},
        &po);
    row(ExtractionMethod::Translation, "TMX", latin1List({"*.tmx"}), latin1List({".TMX"}), {}, &tmx);
    row(ExtractionMethod::Translation, "Qt Linguist", latin1List({"*.ts"}), latin1List({".TS"}), {}, &linguist);
    // Word takes .RTF, .WRI and .WPS exactly, and any extension whose first four characters are
    // ".DOC" or ".DOT". For example, ".DOCM" has the head ".DOC" and matches, while ".DO" has the
    // head ".DO" and does not.
    FileFormat& w =
        row(ExtractionMethod::Word, "Microsoft Word", latin1List({"*.doc*", "*.dot*", "*.rtf", "*.wri", "*.wps"}),
            latin1List({".RTF", ".WRI", ".WPS"}), latin1List({".DOC", ".DOT"}), &wordFamily);
    // The row's extractor is the family reader; these pairs split the family's extensions between
    // the converting reader and the native Word reader. An extension taken through a prefix but
    // found in neither list, such as ".DOCB", matches no pair.
    w.readers = {{latin1List({".DOC", ".DOT", ".RTF", ".WRI", ".WPS"}), &convertedWord},
                 {latin1List({".DOCX", ".DOCM", ".DOTX", ".DOTM"}), &word}};
    // .DOCM and .DOTM are read by the Word reader but are not in this list.
    w.wordProcessorCounts = latin1List({".DOC", ".RTF", ".WRI", ".WPS", ".DOT", ".DOCX", ".DOTX"});
    // Excel has no exact extensions, only the prefixes ".XLS" and ".XLT". Within the family, .XLSB
    // goes to the converting reader together with the legacy binaries.
    row(ExtractionMethod::Excel, "Microsoft Excel", latin1List({"*.xls*", "*.xlt*"}), {}, latin1List({".XLS", ".XLT"}),
        &excelFamily)
        .readers = {{latin1List({".XLS", ".XLT", ".XLSB"}), &convertedExcel},
                    {latin1List({".XLSX", ".XLSM", ".XLTX", ".XLTM"}), &excel}};
    // A single pair with an empty list, so the Publisher reader takes every extension the row
    // accepts.
    row(ExtractionMethod::Publisher, "Microsoft Publisher", latin1List({"*.pub"}), latin1List({".PUB"}), {},
        &publisherFamily)
        .readers = {{{}, &publisher}};
    // Pairs are tried in order: the StarOffice files go through conversion, then spreadsheets and
    // presentations go to their readers. The final empty list takes the rest (.SXW, .ODT, .OTT,
    // .STW).
    row(ExtractionMethod::OpenOffice, "OpenOffice & StarOffice documents",
        latin1List({"*.sxw", "*.odt", "*.ott", "*.stw", "*.sdw", "*.vor", "*.ods", "*.ots", "*.fods", "*.odp", "*.otp",
                    "*.fodp"}),
        latin1List({".SXW", ".ODT", ".OTT", ".STW", ".SDW", ".VOR", ".ODS", ".OTS", ".FODS", ".ODP", ".OTP", ".FODP"}),
        {}, &openOfficeFamily)
        .readers = {{latin1List({".SDW", ".VOR"}), &starOffice},
                    {latin1List({".ODS", ".OTS", ".FODS"}), &openSpreadsheet},
                    {latin1List({".ODP", ".OTP", ".FODP"}), &openPresentation},
                    {{}, &openDocument}};
    row(ExtractionMethod::PowerPoint, "Microsoft PowerPoint", latin1List({"*.ppt*", "*.pot*", "*.pps*"}), {},
        latin1List({".PPT", ".POT", ".PPS"}), &powerPointFamily)
        .readers = {{latin1List({".PPT", ".POT", ".PPS"}), &convertedPowerPoint},
                    {latin1List({".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM"}), &powerPoint}};
    // Two rows share the PlainText method; they differ in extensions, reader and dialog entry.
    row(ExtractionMethod::PlainText, "Text", latin1List({"*.txt", "*.log", "*.ini"}),
        latin1List({".TXT", ".LOG", ".INI"}), {}, &text);
    row(ExtractionMethod::PlainText, "Program Sources",
        latin1List({"*.pas", "*.dpr", "*.dpk", "*.bpg", "*.bdsproj", "*.bdsgroup", "*.dfm", "*.xfm", "*.c", "*.cpp",
                    "*.php", "*.java", "*.js"}),
        ProgramSourceExtensions(), {}, &sources);
    // Files of localisation and publishing, read natively. Android's resources come before the
    // XML row, which takes every other .xml file.
    row(ExtractionMethod::Subtitles, "Subtitles", latin1List({"*.srt", "*.vtt"}), latin1List({".SRT", ".VTT"}), {},
        &subtitles);
    row(ExtractionMethod::JavaProperties, "Java properties", latin1List({"*.properties"}), latin1List({".PROPERTIES"}),
        {}, &properties);
    // This row takes a .XML file only when isAndroidStrings accepts it. The plain XML row further
    // down has no recognises, so it wins in an extension-only lookup and takes every .XML file
    // this check refuses.
    row(ExtractionMethod::AndroidStrings, "Android strings", latin1List({"strings.xml"}), latin1List({".XML"}), {},
        &android)
        .recognises = isAndroidStrings;
    row(ExtractionMethod::AppleStrings, "Apple strings", latin1List({"*.strings", "*.stringsdict", "*.xcstrings"}),
        latin1List({".STRINGS", ".STRINGSDICT", ".XCSTRINGS"}), {}, &apple);
    row(ExtractionMethod::DotNetResources, ".NET resources", latin1List({"*.resx"}), latin1List({".RESX"}), {}, &resx);
    // This is the only .JSON row. fileFormatFor(".JSON") falls back to it, but fileFormatForFile
    // gives null for a file that isJsonResource refuses. YAML below behaves the same way.
    row(ExtractionMethod::JsonResources, "JSON resources", latin1List({"*.json"}), latin1List({".JSON"}), {}, &json)
        .recognises = isJsonResource;
    row(ExtractionMethod::YamlResources, "YAML resources", latin1List({"*.yaml", "*.yml"}),
        latin1List({".YAML", ".YML"}), {}, &yaml)
        .recognises = isYamlResource;
    row(ExtractionMethod::Markdown, "Markdown", latin1List({"*.md", "*.markdown"}), latin1List({".MD", ".MARKDOWN"}),
        {}, &markdown);
    row(ExtractionMethod::Epub, "EPUB", latin1List({"*.epub"}), latin1List({".EPUB"}), {}, &epub);
    row(ExtractionMethod::Idml, "InDesign IDML", latin1List({"*.idml"}), latin1List({".IDML"}), {}, &idml);
    // The XML row comes after every row that recognises .XML by contents, so it only gets the
    // files those rows decline.
    row(ExtractionMethod::Xml, "XML", latin1List({"*.xml"}), latin1List({".XML"}), {}, &xml);
    // No other row takes .PDF, so the position of the PDF row changes no lookup; it only sets
    // where the row sits when fileFormats() is iterated.
    row(ExtractionMethod::Pdf, "Adobe PDF", latin1List({"*.pdf"}), latin1List({".PDF"}), {}, &pdf);
    return t;
}

}  // namespace

// An exact match is tried first. Both lists hold upper-cased extensions, so the caller must
// upper-case its argument as well.
bool FileFormat::takes(const QString& upperExt) const
{
    if (extensions.contains(upperExt))
        return true;
    // "Begins with" looks at the first four characters, dot included: .DOCX, .XLSM, .PPSX...
    const QStringView head = QStringView(upperExt).left(4);
    for (const QString& prefix : prefixes)
        if (head == prefix)
            return true;
    return false;
}

const std::vector<FileFormat>& fileFormats()
{
    // The table is built on the first call; the initialisation of a function-local static is
    // thread-safe in C++, so concurrent first callers do not build it twice.
    static const std::vector<FileFormat> table = makeTable();
    return table;
}

const FileFormat* fileFormatFor(const QString& upperExt)
{
    // The first row that takes the extension and has no contents check wins. Otherwise the first
    // contents-checking row is the answer. For example, ".XML" first passes Android (kept as the
    // fallback) and then returns the XML row.
    const FileFormat* byContents = nullptr;
    for (const FileFormat& f : fileFormats()) {
        if (!f.takes(upperExt))
            continue;
        if (!f.recognises)
            return &f;
        if (!byContents)
            byContents = &f;
    }
    return byContents;
}

const FileFormat* fileFormatForFile(const QString& path)
{
    return fileFormatForFile(path, upperExtension(path));
}

const FileFormat* fileFormatForFile(const QString& path, const QString& ext)
{
    // Unlike fileFormatFor, a contents-checking row answers only if its check accepts the file at
    // path. The file is read under path, while the extension comes from ext, which may belong to
    // another name.
    for (const FileFormat& f : fileFormats())
        if (f.takes(ext) && (!f.recognises || f.recognises(path)))
            return &f;
    return nullptr;
}

QStringList fileDialogFilters()
{
    // The dialog lists the formats in its own order, and their patterns once more in "All
    // supported formats" in another.
    static const char* const filterOrder[] = {"Microsoft Word",
                                              "Microsoft Excel",
                                              "Microsoft PowerPoint",
                                              "Microsoft Publisher",
                                              "Adobe PDF",
                                              "OpenOffice & StarOffice documents",
                                              "HTML",
                                              "Text",
                                              "XML",
                                              "Program Sources",
                                              "XLIFF",
                                              "Gettext PO",
                                              "TMX",
                                              "Qt Linguist"};
    static const char* const allOrder[] = {"Text",
                                           "Microsoft Word",
                                           "Microsoft Excel",
                                           "Microsoft Publisher",
                                           "Adobe PDF",
                                           "OpenOffice & StarOffice documents",
                                           "HTML",
                                           "XML",
                                           "Microsoft PowerPoint",
                                           "Program Sources",
                                           "XLIFF",
                                           "Gettext PO",
                                           "TMX",
                                           "Qt Linguist"};
    // The files of localisation and publishing, last in both.
    static const char* const nativeOrder[] = {"Markdown",        "EPUB",          "InDesign IDML",  "Subtitles",
                                              "Java properties", "Android strings", "Apple strings", ".NET resources",
                                              "JSON resources",  "YAML resources"};
    // Finds a row by its dialog name with a linear search, taking the first row that has that
    // name. For a name with no row it gives null, and the loops below then leave that name out
    // rather than failing.
    const auto named = [](const char* name) -> const FileFormat* {
        for (const FileFormat& f : fileFormats())
            if (f.dialogName == QLatin1String(name))
                return &f;
        return nullptr;
    };
    // Builds the dialog filter string, for example "HTML" with its patterns gives "HTML (*.html
    // *.htm *.shtml *.shtm)".
    const auto filter = [](const QString& name, const QStringList& patterns) -> QString {
        return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    };
    QStringList all;
    // The combined pattern list is not deduplicated, so overlapping patterns such as "strings.xml"
    // and "*.xml" both appear in it.
    for (const char* name : allOrder)
        if (const FileFormat* f = named(name))
            all << f->dialogPatterns;
    for (const char* name : nativeOrder)
        if (const FileFormat* f = named(name))
            all << f->dialogPatterns;
    // The combined filter comes first, then each format in filterOrder, then the native formats,
    // with "All files (*)" last.
    QStringList filters{filter(QStringLiteral("All supported formats"), all)};
    for (const char* name : filterOrder)
        if (const FileFormat* f = named(name))
            filters << filter(f->dialogName, f->dialogPatterns);
    for (const char* name : nativeOrder)
        if (const FileFormat* f = named(name))
            filters << filter(f->dialogName, f->dialogPatterns);
    filters << filter(QStringLiteral("All files"), {QStringLiteral("*")});
    return filters;
}

}  // namespace tw
