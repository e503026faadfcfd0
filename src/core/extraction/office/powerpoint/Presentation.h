// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A presentation as the text walk sees it: slides in show order, each with its shapes, its
// comments and the shapes of its notes page. Each slide's parts are read when asked for, so
// a damaged slide fails alone.

#include "extraction/office/DrawingShapes.h"
#include "extraction/office/OoxmlPackage.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

class Presentation {
public:
    bool open(const QString& path, QString* error = nullptr);
    bool openData(const QByteArray& zipBytes, QString* error = nullptr);

    int slideCount() const { return int(m_slides.size()); }
    const OoxmlPackage& package() const { return m_pkg; }

    bool slideShapes(int index, QVector<DrawingShape>& out, QString* error = nullptr) const;
    // Comment texts: classic comments, and modern comments followed by their replies.
    bool slideComments(int index, QStringList& out, QString* error = nullptr) const;
    // Shapes of the slide's notes page (none when the slide has no notes).
    bool notesShapes(int index, QVector<DrawingShape>& out, QString* error = nullptr) const;

private:
    bool load(QString* error);
    bool shapesOf(const QString& part, QVector<DrawingShape>& out, QString* error) const;

    OoxmlPackage m_pkg;
    QStringList m_slides;  // slide part names in show order
};

} // namespace tw
