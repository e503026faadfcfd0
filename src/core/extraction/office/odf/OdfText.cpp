// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OdfText.h"

#include "OdfNames.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace tw::odf {

TextConventions TextConventions::textDocument()
{
    return {QStringLiteral("\r\n"), QChar(0x000A), true};
}

TextConventions TextConventions::officeTextRange()
{
    return {QStringLiteral("\r"), QChar(0x000B), false};
}

namespace {

bool isOdfSpace(char16_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }

bool is(const char* local, const char* name) { return std::strcmp(local, name) == 0; }

bool isNote(const char* local) { return is(local, "note") || is(local, "footnote") || is(local, "endnote"); }

// Bookmarks, reference and index marks (with their -start and -end forms), change marks:
// positions, no text. "bookmark-ref" is a field that shows text, not a mark.
bool isMark(const char* local)
{
    static const char* const kMarks[] = {"bookmark", "reference-mark", "toc-mark", "user-index-mark",
                                         "alphabetical-index-mark", "change-start", "change-end"};
    for (const char* m : kMarks) {
        const size_t len = std::strlen(m);
        if (std::strncmp(local, m, len) == 0
            && (local[len] == '\0' || std::strcmp(local + len, "-start") == 0 || std::strcmp(local + len, "-end") == 0))
            return true;
    }
    return false;
}

bool endsWith(const char* s, const char* suffix)
{
    const size_t n = std::strlen(s), m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

// All character data below node, in document order (walked without recursion).
QString descendantText(const pugi::xml_node& node)
{
    QString text;
    pugi::xml_node n = node.first_child();
    while (n && n != node) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += QString::fromUtf8(n.value());
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (n && n != node)
            n = n.next_sibling();
    }
    return text;
}

// One walk over the XML tree with an explicit stack, so deep nesting cannot exhaust the
// call stack. Each "sink" is one text being built (the body, a frame, a note).
class Walk {
public:
    explicit Walk(const TextConventions& conventions) : m_conv(conventions) { }

    // What the next run keeps besides its own text.
    void keep(bool framesKept, bool notesKept)
    {
        m_framesKept = framesKept;
        m_notesKept = notesKept;
    }

    std::deque<QString> frames, footnotes, endnotes;

    void indexShapeStyles(const pugi::xml_node& automaticStyles);
    // Walks root's content into out (null: the text is dropped, only frames are kept).
    void run(const pugi::xml_node& root, QString* out);

private:
    struct Sink {
        QString* out = nullptr;
        int paragraphs = 0;
        int paragraphDepth = 0;
        bool ignoreSpace = true;    // at a paragraph start or after a space: spaces collapse
        bool endsWithTable = false; // a text never ends with a table: an empty paragraph follows
        bool inFrame = false;       // a text frame's text (holds no notes)
    };
    enum class Leave : unsigned char { None, Paragraph, Cell, Table, Sink };
    struct Frame {
        pugi::xml_node node;
        pugi::xml_node next;
        Leave leave = Leave::None;
        int cellMark = 0;             // a cell: paragraphs before it
        QString* noteSlot = nullptr;  // a note element: where its body goes
    };

    Sink& sink() { return m_sinks.back(); }
    void push(const pugi::xml_node& n, Leave leave, int cellMark = 0, QString* noteSlot = nullptr)
    {
        m_stack.push_back({n, n.first_child(), leave, cellMark, noteSlot});
    }
    void pushSink(QString* out, bool inFrame)
    {
        Sink s;
        s.out = out;
        s.inFrame = inFrame;
        m_sinks.push_back(s);
    }
    void append(const QString& s)
    {
        if (sink().out)
            *sink().out += s;
    }
    void appendRaw(const QString& s)
    {
        append(s);
        sink().ignoreSpace = false;
    }
    void appendCollapsed(const char* utf8);
    void startParagraph();
    void leave(const Frame& f);
    // Each returns false when n's content is skipped.
    bool visit(const pugi::xml_node& n);
    bool visitDrawing(const pugi::xml_node& n, const char* local);
    bool visitBlock(const pugi::xml_node& n, Ns ns, const char* local);
    bool visitInline(const pugi::xml_node& n, Ns ns, const char* local);
    QString* noteSlotFor(bool endnote)
    {
        if (!m_notesKept)
            return nullptr;
        std::deque<QString>& list = endnote ? endnotes : footnotes;
        list.emplace_back();
        return &list.back();
    }

    TextConventions m_conv;
    bool m_framesKept = false;
    bool m_notesKept = false;
    Names m_names;
    std::vector<Sink> m_sinks;
    std::vector<Frame> m_stack;
    std::unordered_set<std::string> m_shapeStyles;
};

void Walk::indexShapeStyles(const pugi::xml_node& automaticStyles)
{
    // Frames get a style derived from a frame style; drawing shapes' styles have no parent.
    m_shapeStyles.clear();
    for (const pugi::xml_node& st : automaticStyles.children()) {
        if (std::strcmp(localPart(st.name()), "style") == 0
            && std::strcmp(Names::attr(st, "family").value(), "graphic") == 0 && !Names::attr(st, "parent-style-name"))
            m_shapeStyles.insert(Names::attr(st, "name").value());
    }
}

void Walk::appendCollapsed(const char* utf8)
{
    Sink& s = sink();
    const QString text = QString::fromUtf8(utf8);
    if (!s.out) {
        if (!text.isEmpty())
            s.ignoreSpace = isOdfSpace(text.back().unicode());
        return;
    }
    QString& out = *s.out;
    out.reserve(out.size() + text.size());
    for (const QChar c : text) {
        if (isOdfSpace(c.unicode())) {
            if (!s.ignoreSpace)
                out += QChar(0x20);
            s.ignoreSpace = true;
        } else {
            out += c;
            s.ignoreSpace = false;
        }
    }
}

void Walk::startParagraph()
{
    Sink& s = sink();
    if (s.paragraphs > 0)
        append(m_conv.paragraphSeparator);
    ++s.paragraphs;
    s.ignoreSpace = true;
    s.endsWithTable = false;
}

void Walk::leave(const Frame& f)
{
    switch (f.leave) {
    case Leave::None:
        break;
    case Leave::Paragraph:
        --sink().paragraphDepth;
        break;
    case Leave::Cell:
        // A cell holds at least one paragraph, and one after a table at its end.
        if (sink().paragraphs == f.cellMark || (sink().endsWithTable && m_conv.paragraphAfterTable))
            startParagraph();
        break;
    case Leave::Table:
        sink().endsWithTable = true;
        break;
    case Leave::Sink:
        if (sink().endsWithTable && m_conv.paragraphAfterTable)
            startParagraph();
        m_sinks.pop_back();
        break;
    }
}

void Walk::run(const pugi::xml_node& root, QString* out)
{
    m_names = Names::forNode(root);
    m_names.enter(root);
    pushSink(out, false);
    push(root, Leave::Sink);
    while (!m_stack.empty()) {
        Frame& top = m_stack.back();
        if (!top.next) {
            const Frame done = top;
            m_stack.pop_back();
            leave(done);
            m_names.leave(done.node);
            continue;
        }
        const pugi::xml_node n = top.next;
        top.next = n.next_sibling();
        switch (n.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (sink().paragraphDepth > 0)
                appendCollapsed(n.value());
            continue;
        case pugi::node_element:
            break;
        default:
            continue;
        }
        m_names.enter(n);
        if (!visit(n))
            m_names.leave(n);
    }
}

bool Walk::visit(const pugi::xml_node& n)
{
    const char* local = localPart(n.name());
    const Ns ns = m_names.ns(n);
    if (ns == Ns::Draw)
        return visitDrawing(n, local);
    return sink().paragraphDepth > 0 ? visitInline(n, ns, local) : visitBlock(n, ns, local);
}

bool Walk::visitDrawing(const pugi::xml_node& n, const char* local)
{
    const bool inParagraph = sink().paragraphDepth > 0;
    if (inParagraph && std::strcmp(local, "a") != 0)
        sink().ignoreSpace = false;  // an anchored object counts as a character here
    const bool frameOrBox = is(local, "frame") || is(local, "text-box");
    if (frameOrBox && m_shapeStyles.count(Names::attr(n, "style-name").value()) > 0)
        return false;  // a drawing's text box, not a text frame
    if (is(local, "text-box")) {
        // A text frame (the older format has no draw:frame around it).
        QString* out = nullptr;
        if (m_framesKept) {
            frames.emplace_back();
            out = &frames.back();
        }
        pushSink(out, true);
        push(n, Leave::Sink);
        return true;
    }
    if (is(local, "frame") || is(local, "a")) {
        push(n, Leave::None);
        return true;
    }
    return false;  // shapes, groups, images, objects: their text is not the document's
}

bool Walk::visitBlock(const pugi::xml_node& n, Ns ns, const char* local)
{
    switch (ns) {
    case Ns::Text:
        if (is(local, "p") || is(local, "h")) {
            startParagraph();
            ++sink().paragraphDepth;
            push(n, Leave::Paragraph);
            return true;
        }
        // Tracked changes count as accepted: deleted text is left out, as Word's deletions are.
        if (is(local, "change") || is(local, "tracked-changes") || is(local, "number") || endsWith(local, "-source")
            || endsWith(local, "-decls") || isNote(local))
            return false;
        push(n, Leave::None);  // lists, sections, indexes
        return true;
    case Ns::Table:
        if (is(local, "table"))
            push(n, Leave::Table);
        else if (is(local, "table-cell"))
            push(n, Leave::Cell, sink().paragraphs);
        else if (is(local, "covered-table-cell"))
            return false;
        else
            push(n, Leave::None);
        return true;
    case Ns::Office:
        if (is(local, "annotation") || is(local, "annotation-end") || is(local, "forms") || is(local, "change-info"))
            return false;
        push(n, Leave::None);
        return true;
    case Ns::Style:
        // Page styles: only their headers and footers hold text.
        if (is(local, "master-page") || std::strncmp(local, "header", 6) == 0 || std::strncmp(local, "footer", 6) == 0) {
            push(n, Leave::None);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Walk::visitInline(const pugi::xml_node& n, Ns ns, const char* local)
{
    if (ns == Ns::Text) {
        if (is(local, "s")) {
            const int count = Names::attr(n, "c").as_int(1);
            appendRaw(QString(qBound(1, count, 1 << 20), QChar(0x20)));
            return false;
        }
        if (is(local, "tab") || is(local, "tab-stop")) {
            appendRaw(QStringLiteral("\t"));
            return false;
        }
        if (is(local, "line-break")) {
            appendRaw(QString(m_conv.lineBreak));
            return false;
        }
        if (isNote(local)) {
            sink().ignoreSpace = false;
            if (sink().inFrame)
                return false;  // text frames hold no notes: the office suite drops them
            const bool endnote = is(local, "note") ? std::strcmp(Names::attr(n, "note-class").value(), "endnote") == 0
                                                   : is(local, "endnote");
            push(n, Leave::None, 0, noteSlotFor(endnote));
            return true;
        }
        if (endsWith(local, "-citation")) {
            // The anchor of a note shows its label, or the number it had when saved.
            const pugi::xml_attribute label = Names::attr(n, "label");
            appendRaw(label ? QString::fromUtf8(label.value()) : descendantText(n));
            return false;
        }
        if (endsWith(local, "-body")) {
            QString* slot = nullptr;
            for (auto it = m_stack.rbegin(); it != m_stack.rend() && !slot; ++it)
                slot = it->noteSlot;
            pushSink(slot, false);
            push(n, Leave::Sink);
            return true;
        }
        if (is(local, "change"))
            return false;  // a tracked deletion: not part of the accepted text
        // Spans, links, ruby and metadata keep the text flowing.
        if (is(local, "span") || is(local, "a") || is(local, "meta") || is(local, "meta-field") || is(local, "ruby")
            || is(local, "ruby-base")) {
            push(n, Leave::None);
            return true;
        }
        if (is(local, "ruby-text"))
            return false;
        if (isMark(local))
            return false;
        if (!is(local, "number")) {
            // A field: its text, shown as it was saved.
            appendRaw(descendantText(n));
            return false;
        }
    }
    if (ns == Ns::LoExt && is(local, "content-control")) {
        push(n, Leave::None);
        return true;
    }
    if (ns == Ns::Field && std::strncmp(local, "fieldmark", 9) == 0)
        return false;
    // Behind anything else (comments, unknown content) spaces are kept, its text is not.
    sink().ignoreSpace = false;
    return false;
}

} // namespace

void collectTextDocument(const TextSource& body, const TextSource& pageStyles, const TextConventions& conventions,
                         TextCollection& out)
{
    Walk walk(conventions);
    if (pageStyles.content) {
        walk.keep(true, false);
        walk.indexShapeStyles(pageStyles.automaticStyles);
        walk.run(pageStyles.content, nullptr);
    }
    walk.keep(true, true);
    walk.indexShapeStyles(body.automaticStyles);
    walk.run(body.content, &out.body);
    out.frames = QStringList(walk.frames.begin(), walk.frames.end());
    out.footnotes = QStringList(walk.footnotes.begin(), walk.footnotes.end());
    out.endnotes = QStringList(walk.endnotes.begin(), walk.endnotes.end());
}

QString containerText(const pugi::xml_node& container, const TextConventions& conventions)
{
    QString text;
    Walk walk(conventions);
    walk.run(container, &text);
    return text;
}

} // namespace tw::odf
