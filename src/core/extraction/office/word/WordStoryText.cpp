// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordStoryText.h"

#include "extraction/office/XmlNames.h"

#include <string_view>
#include <unordered_map>

namespace tw::word {

namespace {

constexpr QChar kCellEnd(0x0007);
constexpr QChar kLineBreak(0x000B);
constexpr QChar kPageBreak(0x000C);
constexpr QChar kColumnBreak(0x000E);
constexpr QChar kNoteMark(0x0002);
constexpr QChar kInlineObject(0x0001);

bool endsWith(const char* s, const char* suffix)
{
    const size_t n = std::strlen(s);
    const size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

// Property elements (pPr, rPr, tcPr, sdtPr, m:ctrlPr, *PrChange, tblPrEx...) hold no text.
bool isProperties(const char* local)
{
    return endsWith(local, "Pr") || endsWith(local, "PrEx") || endsWith(local, "PrChange");
}

void appendText(const pugi::xml_node& t, QString& out)
{
    for (pugi::xml_node c = t.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata)
            continue;
        const char* v = c.value();
        const char* p = v;
        while (*p && static_cast<unsigned char>(*p) < 0x80)
            ++p;
        if (*p)
            out += QString::fromUtf8(v);
        else
            out += QLatin1String(v, qsizetype(p - v));  // plain ASCII: no temporary string
    }
}

// A w:sym: its character, or "(" for the private codes of symbol fonts, which Word's range
// text gives that way.
QChar symbolChar(const pugi::xml_node& sym)
{
    bool ok = false;
    const uint code = QString::fromLatin1(attrLocal(sym, "char").value()).toUInt(&ok, 16);
    if (!ok || code == 0 || code > 0xFFFF || (code >= 0xF000 && code <= 0xF0FF))
        return QLatin1Char('(');
    return QChar(char16_t(code));
}

// A note reference whose mark is typed text of its own (the text follows in the run).
bool customMarkFollows(const pugi::xml_node& reference)
{
    const pugi::xml_attribute a = attrLocal(reference, "customMarkFollows");
    return a && onOffValue(a);
}

enum class Action {
    Paragraph, Run, Text, Char, Break, Symbol, NoteReference, Cell, Row, FieldChar, FieldContainer,
    Drawing, Picture, Object, Alternate, Skip
};
struct ElementRule {
    Action action;
    char16_t ch = 0;  // for Char
};

// What each element of story content does, by local name.
const std::unordered_map<std::string_view, ElementRule> kElements = {
    {"p", {Action::Paragraph}},
    {"r", {Action::Run}},
    {"t", {Action::Text}},  // w:t, and m:t of equations
    {"tab", {Action::Char, u'\t'}},
    {"ptab", {Action::Char, u'\t'}},
    {"cr", {Action::Char, 0x000B}},
    {"noBreakHyphen", {Action::Char, 0x001E}},
    {"commentReference", {Action::Char, 0x0005}},
    {"br", {Action::Break}},
    {"sym", {Action::Symbol}},
    {"footnoteReference", {Action::NoteReference}},
    {"endnoteReference", {Action::NoteReference}},
    {"tc", {Action::Cell}},
    {"tr", {Action::Row}},
    {"fldChar", {Action::FieldChar}},
    {"fldSimple", {Action::FieldContainer}},
    {"hyperlink", {Action::FieldContainer}},  // Word keeps a hyperlink as a HYPERLINK field
    {"drawing", {Action::Drawing}},
    {"pict", {Action::Picture}},
    {"object", {Action::Object}},
    {"AlternateContent", {Action::Alternate}},
    // Deleted or moved-away text, field codes, ruby guide text, text box stories (not part of
    // the anchoring story), table grid.
    {"del", {Action::Skip}},
    {"delText", {Action::Skip}},
    {"delInstrText", {Action::Skip}},
    {"moveFrom", {Action::Skip}},
    {"instrText", {Action::Skip}},
    {"rt", {Action::Skip}},
    {"txbxContent", {Action::Skip}},
    {"tblGrid", {Action::Skip}},
    {"softHyphen", {Action::Skip}},  // optional hyphen: invisible in running text
};

class StoryWalker {
public:
    StoryWalker(const StoryOptions& o, StoryShapes* shapes, QString& out)
        : m_o(o), m_shapes(shapes), m_out(out), m_start(out.size())
    {
    }

    void run(const pugi::xml_node& container);

private:
    enum class Kind { Plain, Paragraph, Run, Row, Cell };
    struct Frame {
        pugi::xml_node next;
        Kind kind;
        bool hiddenRun = false;       // Run: this run is hidden
        bool markSuppressed = false;  // Paragraph: its mark is deleted or hidden
        bool sectionBreak = false;    // Paragraph: it ends a section
        WordStyles::Hidden savedParagraphStyle = WordStyles::Hidden::Unset;
    };

    bool fieldVisible() const { return m_codeEntries == 0 && !(m_o.excludeFields && !m_fields.isEmpty()); }
    bool visible() const { return m_hiddenRuns == 0 && fieldVisible(); }
    WordStyles::Hidden styleHidden(const pugi::xml_node& props, const char* styleElement) const
    {
        if (!m_o.styles)
            return WordStyles::Hidden::Unset;
        return m_o.styles->hidden(attrLocal(childLocal(props, styleElement), "val").value());
    }
    void push(const pugi::xml_node& parent, Kind kind) { m_stack.push_back({parent.first_child(), kind}); }
    void enterParagraph(const pugi::xml_node& p);
    void enterRun(const pugi::xml_node& r);
    void close(const Frame& f);
    void visit(const pugi::xml_node& n);
    void fieldChar(const pugi::xml_node& n);
    void addShape(const ClassifiedShape& s, bool floating);
    void markParagraphEnd(QChar mark)
    {
        m_out += mark;
        m_lastMarkEnd = m_out.size();
    }

    const StoryOptions& m_o;
    StoryShapes* m_shapes;
    QString& m_out;
    const qsizetype m_start;  // where this story's text begins in m_out
    QVector<Frame> m_stack;
    QVector<bool> m_fields;  // open fields, innermost last: true once past their separator
    int m_codeEntries = 0;   // open fields still in their code part
    int m_hiddenRuns = 0;
    qsizetype m_lastMarkEnd = -1;  // position just after the last paragraph mark written
    WordStyles::Hidden m_paragraphStyle = WordStyles::Hidden::Unset;
};

void StoryWalker::enterParagraph(const pugi::xml_node& p)
{
    Frame f{p.first_child(), Kind::Paragraph};
    f.savedParagraphStyle = m_paragraphStyle;
    const pugi::xml_node pPr = childLocal(p, "pPr");
    m_paragraphStyle = styleHidden(pPr, "pStyle");
    if (m_paragraphStyle == WordStyles::Hidden::Unset && m_o.styles && !childLocal(pPr, "pStyle"))
        m_paragraphStyle = m_o.styles->hidden(m_o.styles->defaultParagraphStyle().constData());
    f.sectionBreak = bool(childLocal(pPr, "sectPr"));
    const pugi::xml_node markProps = childLocal(pPr, "rPr");
    bool present = false;
    const bool hiddenMark = onOffProperty(markProps, "vanish", &present);
    f.markSuppressed = childLocal(markProps, "del") || childLocal(markProps, "moveFrom")
        || (present ? hiddenMark : m_paragraphStyle == WordStyles::Hidden::Yes);
    m_stack.push_back(f);
}

void StoryWalker::enterRun(const pugi::xml_node& r)
{
    const pugi::xml_node rPr = childLocal(r, "rPr");
    bool present = false;
    bool hidden = onOffProperty(rPr, "vanish", &present);
    if (!present) {
        const WordStyles::Hidden byStyle = styleHidden(rPr, "rStyle");
        hidden = byStyle == WordStyles::Hidden::Unset ? m_paragraphStyle == WordStyles::Hidden::Yes
                                                      : byStyle == WordStyles::Hidden::Yes;
    }
    Frame f{r.first_child(), Kind::Run};
    f.hiddenRun = hidden;
    if (hidden)
        ++m_hiddenRuns;
    m_stack.push_back(f);
}

void StoryWalker::close(const Frame& f)
{
    switch (f.kind) {
    case Kind::Paragraph:
        if (!f.markSuppressed && fieldVisible())
            markParagraphEnd(f.sectionBreak ? kPageBreak : QChar(QLatin1Char('\r')));
        m_paragraphStyle = f.savedParagraphStyle;
        break;
    case Kind::Run:
        if (f.hiddenRun)
            --m_hiddenRuns;
        break;
    case Kind::Cell:
        // The cell's last paragraph mark becomes the end-of-cell mark "\r" U+0007.
        if (m_lastMarkEnd == m_out.size() && m_out.size() > m_start && m_out.endsWith(QLatin1Char('\r')))
            m_out += kCellEnd;
        else
            m_out += QLatin1Char('\r') + kCellEnd;
        break;
    case Kind::Row:
        m_out += QLatin1Char('\r') + kCellEnd;
        break;
    case Kind::Plain:
        break;
    }
}

void StoryWalker::fieldChar(const pugi::xml_node& n)
{
    const char* type = attrLocal(n, "fldCharType").value();
    if (std::strcmp(type, "begin") == 0) {
        m_fields.push_back(false);
        ++m_codeEntries;
    } else if (std::strcmp(type, "separate") == 0) {
        if (!m_fields.isEmpty() && !m_fields.last()) {
            m_fields.last() = true;
            --m_codeEntries;
        }
    } else if (std::strcmp(type, "end") == 0) {
        if (!m_fields.isEmpty()) {
            if (!m_fields.last())
                --m_codeEntries;
            m_fields.removeLast();
        }
    }
}

void StoryWalker::addShape(const ClassifiedShape& s, bool floating)
{
    // Drawings inside field codes, or inside fields that are being left out, are not there.
    if (!fieldVisible())
        return;
    if (!floating && visible())
        m_out += kInlineObject;
    if (m_shapes)
        (floating ? m_shapes->floating : m_shapes->inlines).push_back(s);
}

void StoryWalker::visit(const pugi::xml_node& n)
{
    const char* name = localName(n);
    const auto it = kElements.find(std::string_view(name));
    if (it == kElements.end()) {
        if (isProperties(name))
            return;
        // Any other container (tables, content controls, insertions, smart tags, math...).
        if (n.first_child())
            push(n, Kind::Plain);
        return;
    }
    switch (it->second.action) {
    case Action::Paragraph:
        return enterParagraph(n);
    case Action::Run:
        return enterRun(n);
    case Action::Text:
        if (visible())
            appendText(n, m_out);
        return;
    case Action::Char:
        if (visible())
            m_out += QChar(it->second.ch);
        return;
    case Action::Break:
        if (visible()) {
            const char* type = attrLocal(n, "type").value();
            m_out += std::strcmp(type, "page") == 0 ? kPageBreak : std::strcmp(type, "column") == 0 ? kColumnBreak : kLineBreak;
        }
        return;
    case Action::Symbol:
        if (visible())
            m_out += symbolChar(n);
        return;
    case Action::NoteReference:
        if (visible() && !customMarkFollows(n))
            m_out += kNoteMark;
        return;
    case Action::Cell:
        return push(n, Kind::Cell);
    case Action::Row:
        if (!childLocal(childLocal(n, "trPr"), "del"))  // a deleted row is no text
            push(n, Kind::Row);
        return;
    case Action::FieldChar:
        return fieldChar(n);
    case Action::FieldContainer:
        if (!m_o.excludeFields)
            push(n, Kind::Plain);
        return;
    case Action::Drawing:
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (isLocal(c, "inline"))
                addShape(ClassifyDrawingML(c), false);
            else if (isLocal(c, "anchor"))
                addShape(ClassifyDrawingML(c), true);
        }
        return;
    case Action::Picture:
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (IsVmlShapeElement(c))
                addShape(ClassifyVml(c), IsVmlFloating(c));
        return;
    case Action::Object:
        return addShape(ClassifyVml(n), IsVmlFloating(n));
    case Action::Alternate:
        if (const pugi::xml_node chosen = ChooseAlternateContent(n))
            push(chosen, Kind::Plain);
        return;
    case Action::Skip:
        return;
    }
}

void StoryWalker::run(const pugi::xml_node& container)
{
    push(container, Kind::Plain);
    while (!m_stack.isEmpty()) {
        Frame& top = m_stack.last();
        if (!top.next) {
            const Frame done = top;
            m_stack.removeLast();
            close(done);
            continue;
        }
        const pugi::xml_node n = top.next;
        top.next = n.next_sibling();
        if (n.type() == pugi::node_element)
            visit(n);  // may push, so top is not used after this
    }
    const bool endsWithMark = m_lastMarkEnd == m_out.size() && m_out.size() > m_start;
    if (m_o.finalParagraphMark) {
        // A story always ends with a paragraph mark, even when the last one was deleted or the
        // last block is a table.
        if (!endsWithMark)
            m_out += QLatin1Char('\r');
    } else if (endsWithMark && m_out.endsWith(QLatin1Char('\r'))) {
        m_out.chop(1);
    }
}

} // namespace

void AppendStoryText(const pugi::xml_node& container, const StoryOptions& options, QString& out, StoryShapes* shapes)
{
    StoryWalker w(options, shapes, out);
    w.run(container);
}

QString StoryText(const pugi::xml_node& container, const StoryOptions& options, StoryShapes* shapes)
{
    QString text;
    AppendStoryText(container, options, text, shapes);
    return text;
}

} // namespace tw::word
