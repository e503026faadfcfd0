// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Formats.h"

#include "HtmlExtractor.h"
#include "OfficeExtractors.h"
#include "PdfText.h"
#include "PlainText.h"
#include "ProgramSource.h"
#include "XmlText.h"
#include "io/Latin1List.h"
#include "office/excel/ExcelExtractor.h"
#include "office/libreoffice/ConvertingExtractor.h"
#include "office/odf/OpenOfficeContent.h"
#include "office/powerpoint/PowerPointExtractor.h"
#include "office/publisher/PublisherContent.h"
#include "office/word/WordExtractor.h"

namespace tw {

namespace {

std::vector<FileFormat> makeTable()
{
    // The readers keep no state of their own (that lives in the batch context): one instance
    // serves every file of every batch.
    static HtmlReader html;
    static PdfReader pdf;
    static XmlReader xml;
    static TextReader text(false), sources(true);
    static OfficeFamilyReader wordFamily(OfficeFamily::Word), excelFamily(OfficeFamily::Excel),
        publisherFamily(OfficeFamily::Publisher), openOfficeFamily(OfficeFamily::OpenOffice),
        powerPointFamily(OfficeFamily::PowerPoint);
    static word::WordExtractor word;
    static ExcelExtractor excel;
    static PowerPointExtractor powerPoint;
    static OpenOfficeExtractor openDocument;
    static PublisherExtractor publisher;
    static ConvertingExtractor convertedWord(OfficeFamily::Word, ".docx", "MS Word 2007 XML", ".DOCX");
    static ConvertingExtractor convertedExcel(OfficeFamily::Excel, ".xlsx", "Calc MS Excel 2007 XML", ".XLSX");
    static ConvertingExtractor convertedPowerPoint(OfficeFamily::PowerPoint, ".pptx", "Impress MS PowerPoint 2007 XML",
                                                   ".PPTX");
    static ConvertingExtractor starOffice(OfficeFamily::OpenOffice, ".odt", "writer8", ".ODT");

    std::vector<FileFormat> t;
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
    FileFormat& w =
        row(ExtractionMethod::Word, "Microsoft Word", latin1List({"*.doc*", "*.dot*", "*.rtf", "*.wri", "*.wps"}),
            latin1List({".RTF", ".WRI", ".WPS"}), latin1List({".DOC", ".DOT"}), &wordFamily);
    w.readers = {{latin1List({".DOC", ".DOT", ".RTF", ".WRI", ".WPS"}), &convertedWord},
                 {latin1List({".DOCX", ".DOCM", ".DOTX", ".DOTM"}), &word}};
    w.wordProcessorCounts = latin1List({".DOC", ".RTF", ".WRI", ".WPS", ".DOT", ".DOCX", ".DOTX"});
    row(ExtractionMethod::Excel, "Microsoft Excel", latin1List({"*.xls*", "*.xlt*"}), {}, latin1List({".XLS", ".XLT"}),
        &excelFamily)
        .readers = {{latin1List({".XLS", ".XLT", ".XLSB"}), &convertedExcel},
                    {latin1List({".XLSX", ".XLSM", ".XLTX", ".XLTM"}), &excel}};
    row(ExtractionMethod::Publisher, "Microsoft Publisher", latin1List({"*.pub"}), latin1List({".PUB"}), {},
        &publisherFamily)
        .readers = {{{}, &publisher}};
    row(ExtractionMethod::OpenOffice, "OpenOffice & StarOffice documents",
        latin1List({"*.sxw", "*.odt", "*.ott", "*.stw", "*.sdw", "*.vor"}),
        latin1List({".SXW", ".ODT", ".OTT", ".STW", ".SDW", ".VOR"}), {}, &openOfficeFamily)
        .readers = {{latin1List({".SDW", ".VOR"}), &starOffice}, {{}, &openDocument}};
    row(ExtractionMethod::PowerPoint, "Microsoft PowerPoint", latin1List({"*.ppt*", "*.pot*", "*.pps*"}), {},
        latin1List({".PPT", ".POT", ".PPS"}), &powerPointFamily)
        .readers = {{latin1List({".PPT", ".POT", ".PPS"}), &convertedPowerPoint},
                    {latin1List({".PPTX", ".PPTM", ".PPSX", ".PPSM", ".POTX", ".POTM"}), &powerPoint}};
    row(ExtractionMethod::PlainText, "Text", latin1List({"*.txt", "*.log", "*.ini"}),
        latin1List({".TXT", ".LOG", ".INI"}), {}, &text);
    row(ExtractionMethod::PlainText, "Program Sources",
        latin1List({"*.pas", "*.dpr", "*.dpk", "*.bpg", "*.bdsproj", "*.bdsgroup", "*.dfm", "*.xfm", "*.c", "*.cpp",
                    "*.php", "*.java", "*.js"}),
        ProgramSourceExtensions(), {}, &sources);
    row(ExtractionMethod::Xml, "XML", latin1List({"*.xml"}), latin1List({".XML"}), {}, &xml);
    row(ExtractionMethod::Pdf, "Adobe PDF", latin1List({"*.pdf"}), latin1List({".PDF"}), {}, &pdf);
    return t;
}

}  // namespace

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
    static const std::vector<FileFormat> table = makeTable();
    return table;
}

const FileFormat* fileFormatFor(const QString& upperExt)
{
    for (const FileFormat& f : fileFormats())
        if (f.takes(upperExt))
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
                                              "Program Sources"};
    static const char* const allOrder[] = {"Text",
                                           "Microsoft Word",
                                           "Microsoft Excel",
                                           "Microsoft Publisher",
                                           "Adobe PDF",
                                           "OpenOffice & StarOffice documents",
                                           "HTML",
                                           "XML",
                                           "Microsoft PowerPoint",
                                           "Program Sources"};
    const auto named = [](const char* name) -> const FileFormat* {
        for (const FileFormat& f : fileFormats())
            if (f.dialogName == QLatin1String(name))
                return &f;
        return nullptr;
    };
    const auto filter = [](const QString& name, const QStringList& patterns) -> QString {
        return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    };
    QStringList all;
    for (const char* name : allOrder)
        if (const FileFormat* f = named(name))
            all << f->dialogPatterns;
    QStringList filters{filter(QStringLiteral("All supported formats"), all)};
    for (const char* name : filterOrder)
        if (const FileFormat* f = named(name))
            filters << filter(f->dialogName, f->dialogPatterns);
    filters << filter(QStringLiteral("All files"), {QStringLiteral("*")});
    return filters;
}

}  // namespace tw
