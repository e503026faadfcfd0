// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics export of the main window: the popup menu of "Export stats" (PopupExportStats),
// the panel's figures to the clipboard, to a text file or to an HTML file through the templates
// "Statistics.txt" and "Statistics.htm" of the program's folder, and editing those templates.

#include "reports/StatisticsExport.h"

#include <QObject>
#include <QString>

class QMenu;

namespace tw::gui {

class TfrmMain;

class StatisticsExporter : public QObject {
    Q_OBJECT
public:
    explicit StatisticsExporter(TfrmMain* window);

    QMenu* popup() const { return m_popup; }

    void AExportStatsClipboardExecute();
    void AExportStatsAsTextExecute();
    void AExportStatsAsHTMLExecute();
    void AStatTextTemplateEditExecute() { editTemplate(tw::StatisticsFormat::Text); }
    void AStatHTMLTemplateEditExecute() { editTemplate(tw::StatisticsFormat::Html); }

    // The popup at the button's top left corner, as a press (mouse or space bar) asks.
    void BtnExportStatsMouseDown();

private:
    tw::StatisticsFields fields() const;
    void exportToFile(tw::StatisticsFormat format);
    void editTemplate(tw::StatisticsFormat format);

    TfrmMain* m_window;
    QMenu* m_popup;
    // HTMLStatistics: the HTML template as the program holds it while it runs.
    tw::StatisticsHtmlTemplate m_html;
    QString m_lastFolder;
};

}  // namespace tw::gui
