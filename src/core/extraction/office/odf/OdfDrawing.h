// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawings of OpenDocument content (shapes, text boxes, Fontwork, groups, tables in frames,
// charts) and its comments, read into pieces by the options of the format's settings page.

#include "OdfNames.h"
#include "counting/TextParts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <pugixml.hpp>

namespace tw {
class OoxmlPackage;
}

namespace tw::odf {

struct DrawingOptions {
    bool textBoxes = true;     // text boxes of drawings
    bool autoShapes = true;    // shapes with text
    bool wordArt = true;       // Fontwork
    bool grouped = true;       // shapes in groups (off: a group gives nothing)
    bool placeholders = true;  // frames of a slide's layout (title, outline...)
    bool tables = false;       // tables in frames (slides): each cell a piece
    bool charts = true;
    bool chartTitles = true;  // titles and subtitles
    bool chartAxes = true;    // axis titles
};

// The chart of a draw:object: its document inline (flat files) or the object's folder of the
// package. Null when the object is no chart or cannot be read.
class ChartSource {
public:
    explicit ChartSource(const OoxmlPackage* package) : m_package(package) { }
    // chart:chart of the object, kept alive in doc.
    pugi::xml_node chartOf(const pugi::xml_node& object, pugi::xml_document& doc) const;

private:
    const OoxmlPackage* m_package;
};

enum class DrawingKind { TextBox, Placeholder, AutoShape, WordArt, TableCell, ChartTitle, ChartAxisTitle };

// One text of a drawing: what it is, whether it lies in a group.
struct DrawingPiece {
    DrawingKind kind;
    bool grouped;
    QString text;
};

// The part of the document a piece is counted in (a slide's placeholders are its body).
TextPart partOf(DrawingKind kind);

// Whether the options read this piece.
bool wanted(const DrawingOptions& options, const DrawingPiece& piece);

// Hands the texts of the drawings in content to a sink, in document order.
class DrawingWalk {
public:
    using Sink = std::function<void(const DrawingPiece&)>;
    // charts: null when charts are not read.
    DrawingWalk(const ChartSource* charts, Sink sink) : m_charts(charts), m_sink(std::move(sink)) { }
    // A text document: frames are its text frames (read elsewhere) unless their style is a
    // drawing's (one of these automatic styles without a parent style).
    void skipTextFrames(const pugi::xml_node& automaticStyles);
    void walk(const pugi::xml_node& content);

    // Appends the pieces the options read to res, each in its part (or all in one).
    static void append(const pugi::xml_node& content, const DrawingOptions& options, const ChartSource& charts,
                       QString& res, int& usefullChars, std::optional<TextPart> part = std::nullopt);

private:
    void visit(const pugi::xml_node& parent, Names& names, int depth, bool grouped);
    void frame(const pugi::xml_node& frame, Names& names, bool grouped);
    void shape(const pugi::xml_node& shape, const char* local, bool grouped);
    void chart(const pugi::xml_node& object, bool grouped);
    void tableCells(const pugi::xml_node& parent, int depth, bool grouped);

    const ChartSource* m_charts;
    Sink m_sink;
    std::set<std::string> m_drawingStyles;
    bool m_skipTextFrames = false;
};

// The text of each comment (office:annotation) in content, in document order: its paragraphs,
// without author and date.
QStringList annotationTexts(const pugi::xml_node& content);

// The text of a shape, a text box or a cell: its paragraphs, each ended by a line break but
// the last.
QString paragraphsText(const pugi::xml_node& container);

}  // namespace tw::odf
