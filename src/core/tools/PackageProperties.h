// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Document properties of zip packages. Office Open XML: docProps/core.xml and docProps/app.xml
// rewritten with the given values only, custom properties (docProps/custom.xml, its
// relationship and content type) left out. OpenDocument: meta.xml rewritten likewise, its
// user-defined fields gone. Every other part is copied as it is stored.

#include "DocumentProperties.h"
#include "reports/DocxPackageWriter.h"

#include <QString>

namespace tw {

enum class PackageKind { None, OfficeOpenXml, OpenDocument };

// What kind of package path is, by its content (a zip with [Content_Types].xml, or one whose
// "mimetype" names an OpenDocument type).
PackageKind packageKindOf(const QString& path);

// The edits that give source the new properties: summary values (title ... comments, the
// application) and document summary values (category, manager, company; Office Open XML
// only), each null to leave that group out. False and why when the package cannot be read.
bool PlanPackageProperties(const QString& source, PackageKind kind, const DocumentProperties* summary,
                           const DocumentProperties* documentSummary, PackageEdits& edits, QString* error);

// Reopens copy and compares it with source: every part that was not edited is stored with the
// same size and checksum, the edited parts hold what was written, removed parts are gone; an
// OpenDocument package still begins with its "mimetype", stored as before (uncompressed).
bool CheckPackageCopy(const QString& source, const QString& copy, PackageKind kind, const PackageEdits& edits,
                      QString* error);

}  // namespace tw
