// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Publisher document as LibreOffice's Publisher import draws it (an OpenDocument drawing):
// pages with their shapes in stacking order, groups with their members, and master pages.

#include <QString>

#include <vector>

namespace tw {
class OoxmlPackage;
}

namespace tw::pub {

struct Shape {
    enum class Kind { Plain, WordArt, Group };
    Kind kind = Kind::Plain;
    int parent = -1;          // index of the group holding this shape on its page, -1: on the page
    int members = 0;          // a group's direct members
    QString text;             // the shape's text (a group has none)
    QString altText;          // its alternative text (the description)
};

struct Page {
    std::vector<Shape> shapes;  // document order: a group comes before its members
};

struct MasterPage {
    QString header;
    QString footer;
};

struct Document {
    std::vector<Page> pages;
    std::vector<MasterPage> masterPages;
};

bool readPublisherDrawing(const QString& path, Document& doc, QString* error);
bool readPublisherDrawing(const OoxmlPackage& package, Document& doc, QString* error);

} // namespace tw::pub
