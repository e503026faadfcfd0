// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ProcessMetaFile: the metadata changer's treatment of one file, in four steps that fail one by
// one: all property sets removed, the extra streams (user.* extended attributes) removed, the
// summary written, the document summary written. A document is never damaged: its new version
// is written beside it, reopened and read (its text must count as before) and only then put in
// its place in one rename, with the original's permissions, owner and attributes; on any
// failure the original stays as it was, byte for byte, and the result says why.

#include "DocumentProperties.h"
#include "batch/BatchContext.h"

#include <QString>
#include <memory>

namespace tw {

struct MetadataRequest {
    DocumentProperties properties;
    bool clearStreams = true;  // "Clear NTFS streams"
};

enum class StepState {
    NotRun,  // switched off, or nothing of the kind in this file
    Done,
    Failed,
};

struct MetaStep {
    StepState state = StepState::NotRun;
    QString reason;  // why it failed or did not run
};

struct MetaFileResult {
    QString file;
    MetaStep deleteSets;
    MetaStep removeStreams;
    MetaStep writeSummary;
    MetaStep writeDocumentSummary;
    int streamsRemoved = 0;

    bool ok() const;
    // One line for the user: "properties rewritten; 1 stream removed", or what failed and why.
    QString text() const;
};

class MetadataWriter {
public:
    // Legacy formats are read through a document conversion server to check their text; with
    // batch, the one of that batch (ended with it), otherwise one of the writer's own.
    explicit MetadataWriter(MetadataRequest request, BatchContext* batch = nullptr);
    ~MetadataWriter();
    MetadataWriter(const MetadataWriter&) = delete;
    MetadataWriter& operator=(const MetadataWriter&) = delete;

    const MetadataRequest& request() const { return m_request; }
    MetaFileResult ProcessMetaFile(const QString& path);

private:
    struct Reader;
    bool rewriteProperties(const QString& path, MetaFileResult& result, QString* error);

    MetadataRequest m_request;
    std::unique_ptr<Reader> m_reader;
};

}  // namespace tw
