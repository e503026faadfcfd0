// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document model the Word walk needs, read from a WordprocessingML package (.docx, .docm,
// .dotx, .dotm): the body story, its sections with their header and footer references,
// headers and footers, notes, comments, drawings, diagrams and the stored statistics.
// The glossary part (building blocks, AutoText) is never read: it is no document text.

#include "WordStoryText.h"
#include "WordStyles.h"
#include "counting/Records.h"
#include "extraction/office/OoxmlPackage.h"
#include "extraction/office/SmartArt.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace tw::word {

// Header and footer kinds with the numbers Word gives them.
enum class HeaderFooterKind : int { Primary = 1, FirstPage = 2, EvenPages = 3 };

struct HeaderFooterRef {
    bool linkToPrevious = true;  // the section has no reference of this kind
    bool exists = false;         // the reference leads to a part of the package
    QString part;
};

struct WordSection {
    bool differentFirstPage = false;  // w:titlePg
    HeaderFooterRef headers[3];       // by kind, index = kind - 1
    HeaderFooterRef footers[3];
};

// A story with the drawings anchored in it.
struct WordStory {
    QString text;
    StoryShapes shapes;
};

enum class NoteKind { Footnotes, Endnotes, Comments };

class WordDocument {
public:
    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // Opens the package and reads its main document part. False, with the cause, when the file
    // is no readable WordprocessingML package.
    bool open(const QString& path, QString* error = nullptr);
    bool openData(const QByteArray& zipBytes, QString* error = nullptr);

    const OoxmlPackage& package() const { return m_pkg; }
    const QString& mainPart() const { return m_mainPart; }

    // The statistics Word stored in the package (docProps/app.xml). False, counts all zero,
    // when the part or one of the six values is missing or unreadable.
    bool storedStatistics(TOfficeCounts& counts) const;

    // The main story: its text appended to text (when given), its drawings into shapes. With
    // excludeFields the fields leave nothing.
    void readBody(bool excludeFields, QString* text, StoryShapes& shapes) const;
    WordStory body(bool excludeFields) const;

    const QVector<WordSection>& sections() const { return m_sections; }
    // w:evenAndOddHeaders of the settings part.
    bool oddAndEvenPages() const { return m_oddAndEven; }

    // The story of a header or footer part; false with the cause when it cannot be read.
    bool headerFooter(const QString& part, const WordStory** story, QString* error = nullptr);

    // The texts of the footnotes, endnotes or comments, in the order of the part (the
    // separator notes Word keeps for its own layout are not notes). No part: no texts.
    bool notes(NoteKind kind, QStringList& texts, QString* error = nullptr) const;

    // The text frame text of a shape ("" when it has none), as Word's TextFrame.TextRange.Text;
    // the drawings anchored in that text (a text box in a text box) go to nested when given.
    QString textFrameText(const ClassifiedShape& shape, StoryShapes* nested = nullptr) const;
    // The text of a WordArt shape, as TextEffect.Text.
    QString textEffectText(const ClassifiedShape& shape) const;
    // The node tree of a diagram shape anchored in ownerPart.
    bool diagram(const QString& ownerPart, const ClassifiedShape& shape, DiagramNode& root, QString* error = nullptr) const;
    // The chart part of a chart shape anchored in ownerPart (empty when it has none).
    QString chartPart(const QString& ownerPart, const ClassifiedShape& shape) const;

private:
    bool readMain(QString* error);
    void readSections();
    void showInheritedOnFirstUse();

    OoxmlPackage m_pkg;
    QString m_mainPart;
    pugi::xml_document m_main;
    WordStyles m_styles;
    bool m_oddAndEven = false;
    QVector<WordSection> m_sections;
    struct LoadedStory {
        pugi::xml_document xml;
        WordStory story;
    };
    QHash<QString, std::shared_ptr<LoadedStory>> m_headerFooters;
};

} // namespace tw::word
