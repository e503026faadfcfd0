// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections of the other windows that remember something, ready for those windows to call
// restore() when they are made and save() when they close.

#include "FormStorage.h"

namespace tw::gui {

// "frmCustomTextAnalysis": size; the block options; the block start and end texts in quotes
// (EditCustomTextBlockStart / EditCustomTextBlockEnd), so leading and trailing spaces survive.
FormStorage customTextAnalysisStorage();
// "frmTagscrubber": position; BoxClearStreams, BoxAutoProcess; the metadata texts "Title",
// "Subject", "Author", "Keywords", "Category", "Manager", "Company", "Comments".
FormStorage tagscrubberStorage();
// "frmNewReportTemplate": position; the 40 column and totals boxes of the template builder.
FormStorage newReportTemplateStorage();
// "frmSiteGrabber": state, size and position; BoxAnalyzeFrames.
FormStorage siteGrabberStorage();

// One line of the settings file for any text: backslash, CR and LF written as \\, \r and \n.
QString escapeSettingsText(const QString& text);
QString unescapeSettingsText(const QString& stored);

} // namespace tw::gui
