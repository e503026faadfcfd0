// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automation object Tallywise.Engine at /Engine (interface Tallywise.IEngine). Options are
// the window's check boxes and totals the window's; each client (a connection to the bus) has
// its own last result. A client's calls run in the order it made them; its analyses run on a
// thread of their own, so other clients are served meanwhile, and an analysis that does not end
// within the call limit is answered with an error and left behind.

#include "batch/BatchContext.h"
#include "counting/Pricing.h"
#include "extraction/FileFailure.h"
#include "workflow/Pipeline.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QThread;

namespace tw::automation {

class EngineHost;

// Reads and writes of the boolean property Name, through the control the table in Engine.cpp
// gives it.
#define TW_ENGINE_OPTION(Name)                                                       \
    bool Name() { return optionChecked(QStringLiteral(#Name)); }                    \
    void set##Name(bool value) { setOptionChecked(QStringLiteral(#Name), value); }

class Engine : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_PROPERTY(bool CountWordWithNumsAsNums READ CountWordWithNumsAsNums WRITE setCountWordWithNumsAsNums)
    Q_PROPERTY(bool IgnoreSentencesContainingNumbers READ IgnoreSentencesContainingNumbers WRITE setIgnoreSentencesContainingNumbers)
    Q_PROPERTY(bool CountHanAsWords READ CountHanAsWords WRITE setCountHanAsWords)
    Q_PROPERTY(bool AddFoldersWithSubfolders READ AddFoldersWithSubfolders WRITE setAddFoldersWithSubfolders)
    Q_PROPERTY(bool AutoAnalyzeFiles READ AutoAnalyzeFiles WRITE setAutoAnalyzeFiles)
    Q_PROPERTY(bool AnalyzeSentencesRepetitions READ AnalyzeSentencesRepetitions WRITE setAnalyzeSentencesRepetitions)
    Q_PROPERTY(bool AnalyzeTextStatistics READ AnalyzeTextStatistics WRITE setAnalyzeTextStatistics)
    Q_PROPERTY(bool WordPlainText READ WordPlainText WRITE setWordPlainText)
    Q_PROPERTY(bool WordTextBoxes READ WordTextBoxes WRITE setWordTextBoxes)
    Q_PROPERTY(bool WordWordArt READ WordWordArt WRITE setWordWordArt)
    Q_PROPERTY(bool WordAutoShapes READ WordAutoShapes WRITE setWordAutoShapes)
    Q_PROPERTY(bool WordComments READ WordComments WRITE setWordComments)
    Q_PROPERTY(bool WordEndNotes READ WordEndNotes WRITE setWordEndNotes)
    Q_PROPERTY(bool WordFootNotes READ WordFootNotes WRITE setWordFootNotes)
    Q_PROPERTY(bool WordExcludeField READ WordExcludeField WRITE setWordExcludeField)
    Q_PROPERTY(bool WordDiagrams READ WordDiagrams WRITE setWordDiagrams)
    Q_PROPERTY(bool WordProcessGrouped READ WordProcessGrouped WRITE setWordProcessGrouped)
    Q_PROPERTY(bool WordHeaders READ WordHeaders WRITE setWordHeaders)
    Q_PROPERTY(bool WordFooters READ WordFooters WRITE setWordFooters)
    Q_PROPERTY(bool ExcelPlainText READ ExcelPlainText WRITE setExcelPlainText)
    Q_PROPERTY(bool ExcelTextBoxes READ ExcelTextBoxes WRITE setExcelTextBoxes)
    Q_PROPERTY(bool ExcelWordArt READ ExcelWordArt WRITE setExcelWordArt)
    Q_PROPERTY(bool ExcelAutoShapes READ ExcelAutoShapes WRITE setExcelAutoShapes)
    Q_PROPERTY(bool ExcelComments READ ExcelComments WRITE setExcelComments)
    Q_PROPERTY(bool ExcelDiagrams READ ExcelDiagrams WRITE setExcelDiagrams)
    Q_PROPERTY(bool ExcelSheetTitles READ ExcelSheetTitles WRITE setExcelSheetTitles)
    Q_PROPERTY(bool ExcelProcessGrouped READ ExcelProcessGrouped WRITE setExcelProcessGrouped)
    Q_PROPERTY(bool ExcelCharts READ ExcelCharts WRITE setExcelCharts)
    Q_PROPERTY(bool ExcelChartsAxisTitles READ ExcelChartsAxisTitles WRITE setExcelChartsAxisTitles)
    Q_PROPERTY(bool ExcelChartTitles READ ExcelChartTitles WRITE setExcelChartTitles)
    Q_PROPERTY(bool PPTPlaceHolders READ PPTPlaceHolders WRITE setPPTPlaceHolders)
    Q_PROPERTY(bool PPTTextBoxes READ PPTTextBoxes WRITE setPPTTextBoxes)
    Q_PROPERTY(bool PPTWordArt READ PPTWordArt WRITE setPPTWordArt)
    Q_PROPERTY(bool PPTAutoShapes READ PPTAutoShapes WRITE setPPTAutoShapes)
    Q_PROPERTY(bool PPTComments READ PPTComments WRITE setPPTComments)
    Q_PROPERTY(bool PPTDiagrams READ PPTDiagrams WRITE setPPTDiagrams)
    Q_PROPERTY(bool PPTProcessGrouped READ PPTProcessGrouped WRITE setPPTProcessGrouped)
    Q_PROPERTY(bool PubShapes READ PubShapes WRITE setPubShapes)
    Q_PROPERTY(bool PubWordArt READ PubWordArt WRITE setPubWordArt)
    Q_PROPERTY(bool PubHeaders READ PubHeaders WRITE setPubHeaders)
    Q_PROPERTY(bool PubFooters READ PubFooters WRITE setPubFooters)
    Q_PROPERTY(bool PubAltTexts READ PubAltTexts WRITE setPubAltTexts)
    Q_PROPERTY(bool PubProcessGrouped READ PubProcessGrouped WRITE setPubProcessGrouped)
    Q_PROPERTY(bool OOText READ OOText WRITE setOOText)
    Q_PROPERTY(bool OOTextFrames READ OOTextFrames WRITE setOOTextFrames)
    Q_PROPERTY(bool OOFootNotes READ OOFootNotes WRITE setOOFootNotes)
    Q_PROPERTY(bool OOEndNotes READ OOEndNotes WRITE setOOEndNotes)
    Q_PROPERTY(bool ExcelIncludeHiddenCells READ ExcelIncludeHiddenCells WRITE setExcelIncludeHiddenCells)
    Q_PROPERTY(bool PPTNotes READ PPTNotes WRITE setPPTNotes)
    Q_PROPERTY(int XMLSettings READ XMLSettings WRITE setXMLSettings)
    Q_PROPERTY(QString Version READ Version)

public:
    explicit Engine(EngineHost* host, QObject* parent = nullptr);
    ~Engine() override;

    // The boolean properties and their check boxes, in the interface's order.
    static const QVector<std::pair<QString, QString>>& optionProperties();

    TW_ENGINE_OPTION(CountWordWithNumsAsNums)
    TW_ENGINE_OPTION(IgnoreSentencesContainingNumbers)
    TW_ENGINE_OPTION(CountHanAsWords)
    TW_ENGINE_OPTION(AddFoldersWithSubfolders)
    TW_ENGINE_OPTION(AutoAnalyzeFiles)
    TW_ENGINE_OPTION(AnalyzeSentencesRepetitions)
    TW_ENGINE_OPTION(AnalyzeTextStatistics)
    TW_ENGINE_OPTION(WordPlainText)
    TW_ENGINE_OPTION(WordTextBoxes)
    TW_ENGINE_OPTION(WordWordArt)
    TW_ENGINE_OPTION(WordAutoShapes)
    TW_ENGINE_OPTION(WordComments)
    TW_ENGINE_OPTION(WordEndNotes)
    TW_ENGINE_OPTION(WordFootNotes)
    TW_ENGINE_OPTION(WordExcludeField)
    TW_ENGINE_OPTION(WordDiagrams)
    TW_ENGINE_OPTION(WordProcessGrouped)
    TW_ENGINE_OPTION(WordHeaders)
    TW_ENGINE_OPTION(WordFooters)
    TW_ENGINE_OPTION(ExcelPlainText)
    TW_ENGINE_OPTION(ExcelTextBoxes)
    TW_ENGINE_OPTION(ExcelWordArt)
    TW_ENGINE_OPTION(ExcelAutoShapes)
    TW_ENGINE_OPTION(ExcelComments)
    TW_ENGINE_OPTION(ExcelDiagrams)
    TW_ENGINE_OPTION(ExcelSheetTitles)
    TW_ENGINE_OPTION(ExcelProcessGrouped)
    TW_ENGINE_OPTION(ExcelCharts)
    TW_ENGINE_OPTION(ExcelChartsAxisTitles)
    TW_ENGINE_OPTION(ExcelChartTitles)
    TW_ENGINE_OPTION(PPTPlaceHolders)
    TW_ENGINE_OPTION(PPTTextBoxes)
    TW_ENGINE_OPTION(PPTWordArt)
    TW_ENGINE_OPTION(PPTAutoShapes)
    TW_ENGINE_OPTION(PPTComments)
    TW_ENGINE_OPTION(PPTDiagrams)
    TW_ENGINE_OPTION(PPTProcessGrouped)
    TW_ENGINE_OPTION(PubShapes)
    TW_ENGINE_OPTION(PubWordArt)
    TW_ENGINE_OPTION(PubHeaders)
    TW_ENGINE_OPTION(PubFooters)
    TW_ENGINE_OPTION(PubAltTexts)
    TW_ENGINE_OPTION(PubProcessGrouped)
    TW_ENGINE_OPTION(OOText)
    TW_ENGINE_OPTION(OOTextFrames)
    TW_ENGINE_OPTION(OOFootNotes)
    TW_ENGINE_OPTION(OOEndNotes)
    TW_ENGINE_OPTION(ExcelIncludeHiddenCells)
    TW_ENGINE_OPTION(PPTNotes)
    int XMLSettings();
    void setXMLSettings(int value);
    QString Version();

    // The properties of the interface as org.freedesktop.DBus.Properties serves them.
    QDBusVariant dbusGet(const QString& interfaceName, const QString& propertyName);
    QVariantMap dbusGetAll(const QString& interfaceName);
    void dbusSet(const QString& interfaceName, const QString& propertyName, const QVariant& value);

    // A file is being analysed for a client (OleProcessing): no error dialogs meanwhile.
    bool serving() const { return m_analyses > 0; }
    // A file is being analysed or calls are waiting for their turn.
    bool busy() const;
    // How long the document server (LibreOffice) is kept after the last analysis for the next one.
    void setServerIdleMs(int ms) { m_serverIdle.setInterval(ms); }
    // How long an analysis may take before its client gets a TimedOut error.
    void setCallLimitMs(int ms) { m_callLimitMs = ms; }
    // The connection uniqueName has closed: its last result goes.
    void forgetClient(const QString& uniqueName);
    // The document server shared by the clients' analyses (none before the first legacy file).
    std::shared_ptr<IConversionServer> conversionServer() const { return m_office.conversionServer; }

    // "Tallywise.Error." and the kind's name: the D-Bus error of a failed analysis.
    static QString errorName(FailureKind kind);

public slots:
    // A file's path or file:// URI. A file that cannot be counted is answered with an error
    // Tallywise.Error.<kind> carrying the reason; the client's last result stays as it was.
    void AnalyzeFile(const QString& AFile);
    // Column STAT_ID (0..23) of the client's last analysed file; "N/A" outside.
    QString GetFileStatistic(int STAT_ID);
    // The client's last analysed file as typed values named like the command line's JSON.
    QVariantMap GetFileStatistics();
    // The totals of the window's checked rows, typed and named the same way.
    QVariantMap GetTotals();
    void MinimizeToTray();
    void RestoreFromTray();
    void Quit();
    // One value of the totals of the checked rows of the window's list.
    QString GetStatistics(int STAT_ID);
    QString FileStatistic(int STAT_ID);

signals:
    // A member was called over the bus by this connection (its unique name).
    void clientCalled(const QString& uniqueName);
    // Any member was used (methods and properties).
    void activity();
    // Nothing runs and no call waits.
    void idle();

private:
    struct Outcome {
        FailureKind kind = FailureKind::Failed;
        QString text;  // empty: success
    };
    struct Job {
        QDBusConnection connection{QString()};
        QDBusMessage message;                           // empty: nobody waits for an answer
        std::function<Outcome(AnalysisSession&)> work;  // runs on the client's worker thread
        std::function<void()> run;                      // a waiting call, run on this thread
        bool analysis = false;
    };
    // A connection that called, with its own session (its last result) and its calls in order.
    struct Client {
        std::shared_ptr<AnalysisSession> session = std::make_shared<AnalysisSession>();
        PricingOptions pricing;  // the prices of its last result
        bool analysed = false;   // it asked for an analysis: it reads its own results
        std::deque<Job> queue;
        Job current;
        bool running = false;
        bool gone = false;
        QThread* worker = nullptr;
        TListRecord before;  // its last result while the next analysis runs
        QTimer limit;
    };

    bool optionChecked(const QString& property);
    void setOptionChecked(const QString& property, bool value);
    QObject* controlOf(const QString& property) const;
    bool isChecked(const QString& control) const;
    void click(const QString& control, bool value);

    // True when the call may go on now; false when it was answered with an error (another user).
    bool admit();
    // The caller's key: its unique name, or "" for calls from inside the program.
    QString caller() const;
    Client& client(const QString& key);
    // Runs f now, or queued behind the caller's own running analysis (its reply sent later).
    template <class F> auto serve(F f) -> decltype(f());
    void pump(const QString& key);
    void startWork(const QString& key, Job job);
    void workFinished(const QString& key, QThread* thread);
    void callLimitReached(const QString& key);
    void analysisEnded();
    void closeServersWhenIdle();

    // The index of an interface property, or -1 after an error reply.
    int interfaceProperty(const QString& interfaceName, const QString& propertyName);

    QString fileStatistic(int id);
    // The caller's last result and its prices: its own once it asked for an analysis, else the
    // last result of any client (gdbus call opens a connection for each call).
    std::pair<TListRecord, PricingOptions> lastResult();
    void rememberLastResult(const Client& c);
    QString statistics(int id) const;

    EngineHost* m_host;
    std::map<QString, std::unique_ptr<Client>> m_clients;
    std::optional<QString> m_runningFor;  // a queued call runs for this caller
    int m_analyses = 0;
    TListRecord m_lastResult;  // of the last analysis that succeeded, whoever asked
    PricingOptions m_lastPricing;
    int m_callLimitMs = 300000;
    BatchContext m_office;  // holds the shared document server
    QTimer m_serverIdle;
    QHash<QString, bool> m_sameUser;  // unique names that called, and whether they are our user
};

} // namespace tw::automation
