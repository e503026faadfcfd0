#include "PdfText.h"

#include "batch/BatchContext.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>
#include <new>

namespace tw {

namespace {

void ignorePopplerMessage(const std::string&, void*) {}

// Poppler creates some process-wide colour state (GfxState's sRGB and XYZ profiles) on the first
// page it lays out, unguarded: two threads reading their first PDF pages at once could both
// create it. Laying out one tiny page first, once, leaves nothing to create later.
void initPopplerOnce()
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
    poppler::byte_array bytes(pdf.begin(), pdf.end());
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_data(&bytes));
    std::unique_ptr<poppler::page> page(doc ? doc->create_page(0) : nullptr);
    if (page)
        page->text_list();
}

// The extent of a word along its line and across it, whatever the text direction.
struct Extent {
    double alongStart, alongEnd, acrossStart, acrossEnd;
};

Extent extentOf(const poppler::text_box& box)
{
    const poppler::rectf r = box.bbox();
    const double x0 = r.x(), x1 = r.x() + r.width(), y0 = r.y(), y1 = r.y() + r.height();
    switch (box.rotation()) {
    case 1: return {y0, y1, x0, x1};
    case 2: return {-x1, -x0, y0, y1};
    case 3: return {-y1, -y0, x0, x1};
    default: return {x0, x1, y0, y1};
    }
}

// b continues the word a on the same line without a gap (poppler splits a word where the font
// size changes).
bool continuesWord(const poppler::text_box& a, const poppler::text_box& b)
{
    if (a.rotation() != b.rotation())
        return false;
    const Extent ea = extentOf(a), eb = extentOf(b);
    const double ha = ea.acrossEnd - ea.acrossStart, hb = eb.acrossEnd - eb.acrossStart;
    const double overlap = qMin(ea.acrossEnd, eb.acrossEnd) - qMax(ea.acrossStart, eb.acrossStart);
    const double tolerance = 0.3 * qMax(ha, hb);
    return overlap >= 0.5 * qMin(ha, hb) && eb.alongStart >= ea.alongEnd - tolerance
        && eb.alongStart <= ea.alongEnd + tolerance;
}

bool isHyphen(char16_t c)
{
    return c == u'-' || c == 0x2010 || c == 0x00AD;
}

// A word ending a line with a hyphen after a letter or digit continues on the next line: the
// lines are joined and the hyphen is kept ("well-" + "known" = "well-known").
bool endsHyphenated(const poppler::ustring& word)
{
    const size_t n = word.size();
    return n >= 2 && isHyphen(word[n - 1]) && QChar(char16_t(word[n - 2])).isLetterOrNumber();
}

void appendPage(QString& out, const std::vector<poppler::text_box>& boxes)
{
    for (size_t k = 0; k < boxes.size(); ++k) {
        const poppler::ustring word = boxes[k].text();
        out.append(reinterpret_cast<const QChar*>(word.data()), qsizetype(word.size()));
        if (k + 1 == boxes.size())
            out += QLatin1Char('\n');
        else if (boxes[k].has_space_after())
            out += QLatin1Char(' ');
        else if (!continuesWord(boxes[k], boxes[k + 1]) && !endsHyphenated(word))
            out += QLatin1Char('\n');
    }
}

} // namespace

PdfTextResult GetPdfText(const QString& path, const std::atomic_bool* cancel)
{
    static std::once_flag once;
    std::call_once(once, [] {
        poppler::set_debug_error_function(ignorePopplerMessage, nullptr);
        try {
            initPopplerOnce();
        } catch (...) {
            // Only a precaution: a failure here changes nothing for the real documents.
        }
    });

    PdfTextResult r;
    try {
        if (!QFile::exists(path)) {
            r.error = QStringLiteral("The file does not exist.");
            return r;
        }
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
        if (!doc) {
            r.error = QStringLiteral("The file is not a readable PDF document (damaged or of another format).");
            return r;
        }
        if (doc->is_locked()) {
            r.error = QStringLiteral("The PDF document is protected by a password.");
            return r;
        }
        r.pages = doc->pages();
        if (r.pages <= 0) {
            r.error = QStringLiteral("The PDF document has no pages.");
            return r;
        }
        // Set aside about as many characters as the file has bytes (pages never written cost
        // nothing): fewer page faults than growing the string step by step.
        QString text;
        text.reserve(qMax<qint64>(4096, QFileInfo(path).size()));
        bool anyText = false;
        for (int i = 0; i < r.pages; ++i) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                break;
            std::unique_ptr<poppler::page> page(doc->create_page(i));
            if (page) {
                const std::vector<poppler::text_box> boxes = page->text_list();
                anyText = anyText || !boxes.empty();
                appendPage(text, boxes);
            }
            text += QLatin1Char('\f');
        }
        r.text = std::move(text);
        r.noText = !anyText;
        r.ok = true;
    } catch (const std::bad_alloc&) {
        r.text.clear();
        r.error = QStringLiteral("Not enough memory");
    } catch (const std::exception& e) {
        r.text.clear();
        r.error = QString::fromLocal8Bit(e.what());
    }
    return r;
}

void PdfReader::Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx)
{
    PdfTextResult pdf = GetPdfText(path, ctx.cancel);
    if (!pdf.ok) {
        ctx.failSilently(pdf.error);
        return;
    }
    res = std::move(pdf.text);
    if (pdf.noText && ctx.host && !ctx.OleProcessing)
        ctx.host->Notice(MessageKind::Warning,
                         QStringLiteral("No text found: the pages of this PDF document have no text layer "
                                        "(scanned images?)."));
}

} // namespace tw
