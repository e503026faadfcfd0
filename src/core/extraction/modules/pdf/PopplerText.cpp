// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF reader module: poppler's own text layout, read word by word from its Unicode
// characters (no conversion through another encoding, nothing allocated per word). Built as a
// module of its own so that poppler and the libraries it pulls in are loaded with the first PDF
// file, not at every start.
#include "extraction/FormatModule.h"
#include "extraction/PdfText.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>

#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace tw {

namespace {

void ignorePopplerMessage(ErrorCategory, Goffset, const char*)
{ }

// One text layout device setting for every page: reading order, no physical layout.
std::unique_ptr<TextOutputDev> newTextDevice()
{
    return std::make_unique<TextOutputDev>(nullptr, false, 0, false, false);
}

// Poppler creates some process-wide colour state (GfxState's sRGB and XYZ profiles) on the first
// page it lays out, unguarded: two threads reading their first PDF pages at once could both
// create it. Laying out one tiny page first, once, leaves nothing to create later.
void layOutTinyPage()
{
    const std::string content = "BT /F1 12 Tf 10 10 Td (a) Tj ET";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    for (int i = 0; i < 5; ++i) {
        const std::string offset = std::to_string(pdf.size());
        xref += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::string startxref = std::to_string(pdf.size());
    pdf += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + startxref + "\n%%EOF\n";
    // The stream reads the bytes in place; pdf outlives the document.
    PDFDoc doc(new MemStream(pdf.data(), 0, Goffset(pdf.size()), Object(objNull)));
    if (doc.isOk() && doc.getNumPages() > 0) {
        const std::unique_ptr<TextOutputDev> dev = newTextDevice();
        doc.displayPage(dev.get(), 1, 72, 72, 0, false, false, false);
    }
}

void initPopplerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Poppler's settings (font and encoding tables) for the life of the process.
        static GlobalParamsIniter params(ignorePopplerMessage);
        try {
            layOutTinyPage();
        } catch (...) {
            // Only a precaution: a failure here changes nothing for the real documents.
        }
    });
}

// The extent of a word along its line and across it, whatever the text direction.
struct Extent {
    double alongStart, alongEnd, acrossStart, acrossEnd;
};

Extent extentOf(const TextWord& w)
{
    double x0, y0, x1, y1;
    w.getBBox(&x0, &y0, &x1, &y1);
    switch (w.getRotation()) {
    case 1: return {y0, y1, x0, x1};
    case 2: return {-x1, -x0, y0, y1};
    case 3: return {-y1, -y0, x0, x1};
    default: return {x0, x1, y0, y1};
    }
}

// b continues the word a on the same line without a gap (poppler splits a word where the font
// size changes).
bool continuesWord(const TextWord& a, const TextWord& b)
{
    if (a.getRotation() != b.getRotation())
        return false;
    const Extent ea = extentOf(a), eb = extentOf(b);
    const double ha = ea.acrossEnd - ea.acrossStart, hb = eb.acrossEnd - eb.acrossStart;
    const double overlap = qMin(ea.acrossEnd, eb.acrossEnd) - qMax(ea.acrossStart, eb.acrossStart);
    const double tolerance = 0.3 * qMax(ha, hb);
    return overlap >= 0.5 * qMin(ha, hb) && eb.alongStart >= ea.alongEnd - tolerance
        && eb.alongStart <= ea.alongEnd + tolerance;
}

bool isHyphen(Unicode c)
{
    return c == u'-' || c == 0x2010 || c == 0x00AD;
}

bool isLetterOrNumber(Unicode c)
{
    return c <= 0xFFFF ? QChar(char16_t(c)).isLetterOrNumber() : QChar::isLetterOrNumber(char32_t(c));
}

// A word ending a line with a hyphen after a letter or digit continues on the next line: the
// lines are joined and the hyphen is kept ("well-" + "known" = "well-known").
bool endsHyphenated(const TextWord& w)
{
    const int n = w.getLength();
    return n >= 2 && isHyphen(*w.getChar(n - 1)) && isLetterOrNumber(*w.getChar(n - 2));
}

// Appends the word's characters as UTF-16. Poppler's characters are code points: those beyond
// the BMP become surrogate pairs; a NUL is left out, a lone surrogate or a value beyond Unicode
// becomes U+FFFD.
void appendWord(QString& out, const TextWord& w)
{
    const int n = w.getLength();
    for (int i = 0; i < n; ++i) {
        const Unicode c = *w.getChar(i);
        if (c == 0)
            continue;
        if (c < 0xD800 || (c > 0xDFFF && c <= 0xFFFF)) {
            out += QChar(char16_t(c));
        } else if (c > 0xFFFF && c <= 0x10FFFF) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(QChar::ReplacementCharacter);
        }
    }
}

// Words in reading order; a space where poppler saw one, nothing inside a word split by a font
// change or after a hyphen that breaks a word across lines, a line break elsewhere.
bool appendPage(QString& out, TextWordList& words)
{
    const int count = words.getLength();
    for (int k = 0; k < count; ++k) {
        const TextWord& w = *words.get(k);
        appendWord(out, w);
        if (k + 1 == count)
            out += QLatin1Char('\n');
        else if (w.hasSpaceAfter())
            out += QLatin1Char(' ');
        else if (!continuesWord(w, *words.get(k + 1)) && !endsHyphenated(w))
            out += QLatin1Char('\n');
    }
    return count > 0;
}

void readPdf(const QString& path, const std::atomic_bool* cancel, PdfTextResult& r)
{
    initPopplerOnce();
    if (!QFile::exists(path)) {
        r.error = QStringLiteral("The file does not exist.");
        return;
    }
    PDFDoc doc(std::make_unique<GooString>(QFile::encodeName(path).toStdString()));
    if (!doc.isOk()) {
        r.error = doc.getErrorCode() == errEncrypted
            ? QStringLiteral("The PDF document is protected by a password.")
            : QStringLiteral("The file is not a readable PDF document (damaged or of another format).");
        return;
    }
    r.pages = doc.getNumPages();
    if (r.pages <= 0) {
        r.error = QStringLiteral("The PDF document has no pages.");
        return;
    }
    // Set aside about as many characters as the file has bytes (pages never written cost
    // nothing): fewer page faults than growing the string step by step.
    QString text;
    text.reserve(qMax<qint64>(4096, QFileInfo(path).size()));
    const std::unique_ptr<TextOutputDev> dev = newTextDevice();
    bool anyText = false;
    for (int i = 1; i <= r.pages; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        if (doc.getPage(i)) {
            doc.displayPage(dev.get(), i, 72, 72, 0, false, false, false);
            const std::unique_ptr<TextWordList> words = dev->makeWordList();
            if (words && appendPage(text, *words))
                anyText = true;
        }
        text += QLatin1Char('\f');
    }
    r.text = std::move(text);
    r.noText = !anyText;
    r.ok = true;
}

}  // namespace

}  // namespace tw

extern "C" TW_MODULE_EXPORT int tallywise_module_abi()
{
    return tw::kFormatModuleAbi;
}

extern "C" TW_MODULE_EXPORT void tallywise_pdf_text(const QString& path, const std::atomic_bool* cancel,
                                                    tw::PdfTextResult& r)
{
    try {
        tw::readPdf(path, cancel, r);
    } catch (const std::bad_alloc&) {
        r.text.clear();
        r.ok = false;
        r.error = tw::notEnoughMemoryReason();
    } catch (const std::exception& e) {
        r.text.clear();
        r.ok = false;
        r.error = QString::fromLocal8Bit(e.what());
    }
}
