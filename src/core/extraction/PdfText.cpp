#include "PdfText.h"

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
    static std::once_flag quiet;
    std::call_once(quiet, [] { poppler::set_debug_error_function(ignorePopplerMessage, nullptr); });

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

} // namespace tw
