// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordDocument.h"

#include "extraction/office/XmlNames.h"
#include "extraction/office/XmlNodes.h"

#include <QFile>

namespace tw::word {

namespace {

// OLE2 compound files: an encrypted package, or a legacy binary document under a new name.
bool looksLikeCompoundFile(const QByteArray& head)
{
    // Compares the first eight bytes with the compound-file signature; a head shorter than the
    // signature never matches.
    return head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

// Maps w:type to an array slot, kind minus one: "first" gives 1, "even" gives 2, and anything
// else, even an unknown value, gives 0.
int kindIndex(const char* type)
{
    if (std::strcmp(type, "first") == 0)
        return int(HeaderFooterKind::FirstPage) - 1;
    if (std::strcmp(type, "even") == 0)
        return int(HeaderFooterKind::EvenPages) - 1;
    return int(HeaderFooterKind::Primary) - 1;  // "default", or no type
}

} // namespace

WordDocument::WordDocument() = default;
WordDocument::~WordDocument() = default;

// The first bytes are sniffed only after the package fails to open, to give a clearer cause. If
// the file cannot be read, the package's own cause stands.
bool WordDocument::open(const QString& path, QString* error)
{
    QString why;
    if (!m_pkg.open(path, &why)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && looksLikeCompoundFile(f.read(8)))
            why = QStringLiteral("The document is encrypted or is a binary Word document under a package name");
        if (error)
            *error = why;
        return false;
    }
    return readMain(error);
}

bool WordDocument::openData(const QByteArray& zipBytes, QString* error)
{
    QString why;
    if (!m_pkg.openData(zipBytes, &why)) {
        if (looksLikeCompoundFile(zipBytes.left(8)))
            why = QStringLiteral("The document is encrypted or is a binary Word document under a package name");
        if (error)
            *error = why;
        return false;
    }
    return readMain(error);
}

// The main part must exist, parse, and have a document root with a body child. Otherwise this is
// false with a cause.
bool WordDocument::readMain(QString* error)
{
    // A damaged part keeps the parser's own cause as the details.
    m_mainPart = m_pkg.mainPart();
    if (m_mainPart.isEmpty()) {
        if (error)
            *error = QStringLiteral("The package holds no document");
        return false;
    }
    if (!m_pkg.loadXml(m_mainPart, m_main, error))
        return false;
    const pugi::xml_node root = m_main.document_element();
    if (!isLocal(root, "document") || !childLocal(root, "body")) {
        if (error)
            *error = QStringLiteral("The package holds no document");
        return false;
    }
    // Styles and settings only refine the reading: a damaged one is read as absent.
    pugi::xml_document aux;
    // aux is reused for settings after styles. These loads pass no error, so a failure only leaves
    // the defaults; m_oddAndEven stays false.
    const QString styles = m_pkg.relationshipOfType(m_mainPart, QStringLiteral("/styles")).target;
    if (!styles.isEmpty() && m_pkg.hasPart(styles) && m_pkg.loadXml(styles, aux))
        m_styles.load(aux.document_element());
    const QString settings = m_pkg.relationshipOfType(m_mainPart, QStringLiteral("/settings")).target;
    if (!settings.isEmpty() && m_pkg.hasPart(settings) && m_pkg.loadXml(settings, aux))
        m_oddAndEven = onOffProperty(aux.document_element(), "evenAndOddHeaders");
    // This must follow the settings read, since showInheritedOnFirstUse decides from m_oddAndEven
    // whether even-page references are shown.
    readSections();
    return true;
}

void WordDocument::readSections()
{
    m_sections.clear();
    const pugi::xml_node body = childLocal(m_main.document_element(), "body");
    // Any reference found marks its kind as not linked, even when the target is external or
    // missing; exists is then false. A repeated kind overwrites the earlier one, and kinds with no
    // reference stay linked.
    auto addSection = [this](const pugi::xml_node& sectPr) {
        WordSection s;
        s.differentFirstPage = onOffProperty(sectPr, "titlePg");
        for (pugi::xml_node ref = sectPr.first_child(); ref; ref = ref.next_sibling()) {
            const bool header = isLocal(ref, "headerReference");
            if (!header && !isLocal(ref, "footerReference"))
                continue;
            const int k = kindIndex(attrLocal(ref, "type").value());
            HeaderFooterRef& r = (header ? s.headers : s.footers)[k];
            const OoxmlPackage::Relationship rel =
                m_pkg.relationshipById(m_mainPart, QString::fromUtf8(relAttr(ref, "id")));
            r.linkToPrevious = false;
            r.part = rel.external ? QString() : rel.target;
            r.exists = !r.part.isEmpty() && m_pkg.hasPart(r.part);
        }
        m_sections.push_back(s);
    };
    // Section properties sit on the last paragraph of each section, at the body's level (also
    // inside body-level content controls), and the last section's on the body itself.
    QVector<pugi::xml_node> todo;
    for (pugi::xml_node c = body.last_child(); c; c = c.previous_sibling())
        todo.push_back(c);
    while (!todo.isEmpty()) {
        const pugi::xml_node n = todo.takeLast();
        if (isLocal(n, "p")) {
            if (const pugi::xml_node sectPr = childLocal(childLocal(n, "pPr"), "sectPr"))
                addSection(sectPr);
        } else if (isLocal(n, "sdt") || isLocal(n, "sdtContent") || isLocal(n, "customXml") || isLocal(n, "ins")
                   || isLocal(n, "moveTo")) {
            for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
                todo.push_back(c);
        } else if (isLocal(n, "AlternateContent")) {
            // Only the branch that ChooseAlternateContent picks is walked for section properties.
            const pugi::xml_node chosen = ChooseAlternateContent(n);
            for (pugi::xml_node c = chosen.last_child(); c; c = c.previous_sibling())
                todo.push_back(c);
        }
    }
    // Added even when the body has no sectPr, so m_sections always holds at least one section, the
    // body's last.
    addSection(childLocal(body, "sectPr"));
    showInheritedOnFirstUse();
}

void WordDocument::showInheritedOnFirstUse()
{
    // A linked header is Word's previous section's header; the walk takes it where it is
    // defined. But a kind that section does not show (a first-page header without titlePg,
    // even pages without the setting) is first seen where a later section shows it: there
    // the walk must see it as that section's own, or it is never counted at all.
    struct Track {
        QString part;  // the part a linked reference of this kind stands for
        bool shown = false;
    };
    // One track per header/footer and kind, carried from section to section.
    Track tracks[2][3];
    for (WordSection& s : m_sections) {
        for (int h = 0; h < 2; ++h) {
            for (int k = 0; k < 3; ++k) {
                HeaderFooterRef& ref = (h == 0 ? s.headers : s.footers)[k];
                Track& t = tracks[h][k];
                // An own reference restarts the track: its part when that part exists, else empty.
                // A reference to a missing part therefore leaves later linked sections nothing to
                // inherit.
                if (!ref.linkToPrevious)
                    t = {ref.exists ? ref.part : QString(), false};
                const bool showsKind = k == int(HeaderFooterKind::FirstPage) - 1   ? s.differentFirstPage
                                       : k == int(HeaderFooterKind::EvenPages) - 1 ? m_oddAndEven
                                                                                   : true;
                if (!showsKind)
                    continue;
                // Example: section 1 defines first-page header A without titlePg, and section 2
                // has no first-page reference but sets titlePg. Section 2's reference becomes
                // {false, true, A}, and a linked section 3 stays linked, because shown is now
                // true.
                if (ref.linkToPrevious && !t.shown && !t.part.isEmpty())
                    ref = {false, true, t.part};
                t.shown = true;
            }
        }
    }
}

bool WordDocument::storedStatistics(TOfficeCounts& counts) const
{
    counts = TOfficeCounts();
    // The relationship is looked up from the package root (empty source part), with the usual part
    // name as the fallback.
    QString part = m_pkg.relationshipOfType(QString(), QStringLiteral("/extended-properties")).target;
    if (part.isEmpty())
        part = QStringLiteral("docProps/app.xml");
    pugi::xml_document doc;
    if (!m_pkg.hasPart(part) || !m_pkg.loadXml(part, doc))
        return false;
    const pugi::xml_node props = doc.document_element();
    struct Field {
        const char* name;
        qint32* value;
    } fields[] = {{"Characters", &counts.Characters}, {"CharactersWithSpaces", &counts.CharactersWithSpaces},
                  {"Lines", &counts.Lines},           {"Pages", &counts.Pages},
                  {"Paragraphs", &counts.Paragraphs}, {"Words", &counts.Words}};
    for (const Field& f : fields) {
        bool ok = false;
        const pugi::xml_node n = childLocal(props, f.name);
        const qint32 v = QString::fromUtf8(n.child_value()).trimmed().toInt(&ok);
        // All or nothing: a missing, non-integer or negative value resets all six counts to zero.
        // For example, " 12 " reads as 12, but "1.5" fails.
        if (!n || !ok || v < 0) {
            counts = TOfficeCounts();
            return false;
        }
        *f.value = v;
    }
    return true;
}

void WordDocument::readBody(bool excludeFields, QString* text, StoryShapes& shapes) const
{
    StoryOptions o;
    o.excludeFields = excludeFields;
    o.styles = &m_styles;
    QString scratch;
    // With no text pointer the story still goes through a scratch string, so the drawings are
    // collected either way.
    AppendStoryText(childLocal(m_main.document_element(), "body"), o, text ? *text : scratch, &shapes);
}

WordStory WordDocument::body(bool excludeFields) const
{
    WordStory story;
    readBody(excludeFields, &story.text, story.shapes);
    return story;
}

bool WordDocument::headerFooter(const QString& part, const WordStory** story, QString* error)
{
    // Parsed parts are cached by name. shared_ptr keeps each LoadedStory at a fixed address as the
    // hash grows, so the returned pointer stays valid, and the XML lives beside the story whose
    // shapes refer to its nodes. A failed load is not cached and is retried on the next call.
    auto it = m_headerFooters.constFind(part);
    if (it == m_headerFooters.constEnd()) {
        auto loaded = std::make_shared<LoadedStory>();
        if (!m_pkg.loadXml(part, loaded->xml, error))
            return false;
        StoryOptions o;
        o.styles = &m_styles;
        loaded->story.text = StoryText(loaded->xml.document_element(), o, &loaded->story.shapes);
        it = m_headerFooters.insert(part, loaded);
    }
    *story = &(*it)->story;
    return true;
}

bool WordDocument::notes(NoteKind kind, QStringList& texts, QString* error) const
{
    texts.clear();
    const char* relType = kind == NoteKind::Footnotes ? "/footnotes" : kind == NoteKind::Endnotes ? "/endnotes" : "/comments";
    const char* element = kind == NoteKind::Footnotes ? "footnote" : kind == NoteKind::Endnotes ? "endnote" : "comment";
    const OoxmlPackage::Relationship rel = m_pkg.relationshipOfType(m_mainPart, QString::fromLatin1(relType));
    // A missing or external part is not an error: the result is true with no texts.
    if (rel.target.isEmpty() || rel.external)
        return true;
    pugi::xml_document doc;
    if (!m_pkg.loadXml(rel.target, doc, error))
        return false;
    StoryOptions o;
    o.finalParagraphMark = false;
    o.styles = &m_styles;
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (!isLocal(n, element))
            continue;
        const char* type = attrLocal(n, "type").value();
        // Only notes with no type or type "normal" are kept.
        if (*type && std::strcmp(type, "normal") != 0)
            continue;  // separator, continuation separator, continuation notice
        texts << StoryText(n, o);
    }
    return true;
}

QString WordDocument::textFrameText(const ClassifiedShape& shape, StoryShapes* nested) const
{
    if (!shape.wordTextBox)
        return QString();
    StoryOptions o;
    o.styles = &m_styles;
    return StoryText(shape.wordTextBox, o, nested);
}

QString WordDocument::textEffectText(const ClassifiedShape& shape) const
{
    // With no text box the shape's stored text-effect string is returned as it is.
    if (!shape.wordTextBox)
        return shape.textEffect;
    StoryOptions o;
    o.finalParagraphMark = false;
    o.styles = &m_styles;
    return StoryText(shape.wordTextBox, o);
}

QString WordDocument::chartPart(const QString& ownerPart, const ClassifiedShape& shape) const
{
    if (!shape.chart)
        return QString();
    // Relationship ids belong to the part the shape is anchored in, so a chart in a header
    // resolves through that header's relationships.
    return m_pkg.relationshipById(ownerPart, QString::fromUtf8(relAttr(shape.chart, "id"))).target;
}

bool WordDocument::diagram(const QString& ownerPart, const ClassifiedShape& shape, DiagramNode& root, QString* error) const
{
    const QString data = DiagramDataPart(m_pkg, ownerPart, shape.diagramRelIds);
    // No data part found for the diagram's relationship ids fails with a cause, before
    // ReadDiagramData is tried.
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("Diagram without its data part");
        return false;
    }
    return ReadDiagramData(m_pkg, data, root, error);
}

} // namespace tw::word
