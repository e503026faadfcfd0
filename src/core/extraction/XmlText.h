// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// XML documents counted on their values: attribute values, element values or both, in document
// order, with an optional list of element names to skip or to keep.

#include "Extractor.h"

#include <QString>
#include <QStringList>

namespace tw {

class Options;
struct BatchContext;

enum class XmlValueMode { Attributes, Nodes, Both };

struct XmlTextOptions {
    XmlValueMode mode = XmlValueMode::Nodes;
    QStringList tags;            // element names, compared whole and case-insensitively
    bool processListed = false;  // false: skip the listed elements; true: keep only them

    // RadioXMLAttributes / RadioXMLNodes / RadioXMLBoth, MemoXMLTags, RadioXMLTags.
    static XmlTextOptions fromOptions(const Options& o);
};

// Appends the values of the XML file to res, each followed by "\r\n" (2 more usefullChars).
// A file that cannot be parsed completely reports "Cannot open XML document!" and then
// "Error reading XML document!"; the values before the damage are kept, except while serving
// automation, where no error can be shown and nothing is appended.
void GetXmlFileText(const QString& path, QString& res, int& usefullChars, BatchContext& ctx);

// The same for a document in memory; false with error set when it is not well-formed (res then
// holds the values read before the damage).
bool GetXmlText(QByteArray data, const XmlTextOptions& options, QString& res, int& usefullChars,
                QString* error = nullptr);

// XML files through GetXmlFileText.
class XmlReader : public IExtractor {
public:
    void Extract(const QString& path, QString& res, int& usefullChars, BatchContext& ctx) override
    {
        GetXmlFileText(path, res, usefullChars, ctx);
    }
};

} // namespace tw
