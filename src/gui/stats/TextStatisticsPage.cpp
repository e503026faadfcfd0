// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextStatisticsPage.h"

#include "FrequencyModel.h"
#include "clipboard/Desktop.h"
#include "counting/Statistics.h"
#include "io/TextFile.h"
#include "shell/DialogHooks.h"

#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tw::gui {

namespace {
// One property name links the header click handler, the event filter and the settings, which store
// each view's sort state in it.
const char* const kTag = "Tag";
}

TextStatisticsPage::TextStatisticsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabTextStatistics"));
    m_showWords = new QPushButton(QStringLiteral("Show words"), this);
    m_showWords->setObjectName(QStringLiteral("BtnShowWordStats"));
    // Both buttons stay disabled until setShowEnabled turns them on.
    m_showWords->setEnabled(false);
    m_showSentences = new QPushButton(QStringLiteral("Show sentences"), this);
    m_showSentences->setObjectName(QStringLiteral("BtnShowSentenceStats"));
    m_showSentences->setEnabled(false);
    // The buttons only re-emit signals; which view to fill and show is decided by whoever listens.
    connect(m_showWords, &QPushButton::clicked, this, &TextStatisticsPage::showWordsClicked);
    connect(m_showSentences, &QPushButton::clicked, this, &TextStatisticsPage::showSentencesClicked);

    m_wordModel = new FrequencyModel(QStringLiteral("Word"), this);
    m_sentenceModel = new FrequencyModel(QStringLiteral("Sentence"), this);
    // The models must exist before their views, since makeView reads each model's sort state into
    // the view's Tag.
    m_words = makeView("ListWords", m_wordModel);
    m_sentences = makeView("ListSentences", m_sentenceModel);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupTextStatistics"));
    QAction* words = m_popup->addAction(QStringLiteral("Show words"));
    words->setObjectName(QStringLiteral("Showwords1"));
    QAction* sentences = m_popup->addAction(QStringLiteral("Show sentences"));
    sentences->setObjectName(QStringLiteral("Showsentences1"));
    m_popup->addSeparator();
    QAction* exportAction = m_popup->addAction(QStringLiteral("Export"));
    exportAction->setObjectName(QStringLiteral("Export1"));
    // The menu items click the buttons instead of emitting directly, so a disabled button blocks
    // them and a real click and a menu choice take one path.
    connect(words, &QAction::triggered, this, [this] {
        if (m_showWords->isEnabled())
            m_showWords->click();
    });
    connect(sentences, &QAction::triggered, this, [this] {
        if (m_showSentences->isEnabled())
            m_showSentences->click();
    });
    connect(exportAction, &QAction::triggered, this, &TextStatisticsPage::exportVisible);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showWords);
    buttons->addWidget(m_showSentences);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_words, 1);
    layout->addWidget(m_sentences, 1);
    // This spacer takes the free height while both views are hidden, keeping the buttons at the
    // top.
    layout->addStretch(0);
}

QTreeView* TextStatisticsPage::makeView(const char* objectName, FrequencyModel* model)
{
    auto* view = new QTreeView(this);
    view->setObjectName(QLatin1String(objectName));
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsClickable(true);
    view->header()->setSortIndicatorShown(false);
    view->setColumnWidth(0, 85);
    // The Tag starts as the model's sort state, and the event filter makes later writes to it
    // reach the model.
    view->setProperty(kTag, model->view().sortTag());
    view->installEventFilter(this);
    view->hide();
    // After a header click the model re-sorts, then its new state is written to Tag; that write
    // reaches eventFilter, where setSortTag finds the tag unchanged and skips a second reset.
    connect(view->header(), &QHeaderView::sectionClicked, this, [view, model](int column) {
        model->columnClick(column);
        view->setProperty(kTag, model->view().sortTag());
    });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& pos) { popup(view, pos); });
    return view;
}

bool TextStatisticsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The settings set a view's sort state through its Tag.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kTag) {
        // Only the two views are handled; any other watched object's event passes through, and the
        // event is never consumed.
        if (watched == m_words)
            m_wordModel->setSortTag(m_words->property(kTag).toInt());
        else if (watched == m_sentences)
            m_sentenceModel->setSortTag(m_sentences->property(kTag).toInt());
    }
    return QWidget::eventFilter(watched, event);
}

void TextStatisticsPage::popup(QTreeView* view, const QPoint& pos)
{
    // The first two actions are taken by position, so "Show words" and "Show sentences" must stay
    // first in the menu.
    const QList<QAction*> actions = m_popup->actions();
    QAction* words = actions.at(0);
    QAction* sentences = actions.at(1);
    words->setEnabled(m_showWords->isEnabled());
    // Each item shows only while the other view is visible; with neither shown, both are hidden
    // and just "Export" remains.
    words->setVisible(m_sentences->isVisible());
    sentences->setEnabled(m_showSentences->isEnabled());
    sentences->setVisible(m_words->isVisible());
    m_popup->popup(view->viewport()->mapToGlobal(pos));
}

void TextStatisticsPage::fill(const tw::TStatistics& statistics)
{
    // Both models are refilled whether or not their view is shown, so switching views needs no
    // recount.
    m_wordModel->fill(tw::FrequencyRecords(statistics.StatWords()));
    m_sentenceModel->fill(tw::FrequencyRecords(statistics.StatSentences()));
}

void TextStatisticsPage::clear()
{
    m_wordModel->clear();
    m_sentenceModel->clear();
    // Emptied views are hidden too, so no blank table stays on screen.
    m_words->hide();
    m_sentences->hide();
}

void TextStatisticsPage::showWordView()
{
    m_sentences->hide();
    m_words->show();
}

void TextStatisticsPage::showSentenceView()
{
    m_words->hide();
    m_sentences->show();
}

bool TextStatisticsPage::wordViewEmpty() const { return m_wordModel->view().isEmpty(); }
// isHidden reflects the page's own hide and show calls, so the answer holds even while the page
// itself is off screen, where isVisible would be false.
bool TextStatisticsPage::wordViewVisible() const { return !m_words->isHidden(); }
bool TextStatisticsPage::sentenceViewVisible() const { return !m_sentences->isHidden(); }

void TextStatisticsPage::setShowEnabled(bool enabled)
{
    m_showWords->setEnabled(enabled);
    m_showSentences->setEnabled(enabled);
}

void TextStatisticsPage::exportVisible()
{
    // When the word view is not visible, the sentence model is exported, including when neither
    // view is shown.
    const FrequencyModel* model = wordViewVisible() ? m_wordModel : m_sentenceModel;
    const QString file = saveFileName(window(), QStringLiteral("Select destination file"), QString(),
                                      QStringLiteral("Text documents (*.txt)"));
    // A cancelled dialog gives an empty name and ends the export.
    if (file.isEmpty())
        return;
    QString path = file;
    // The extension is added only when there is none: "list" becomes "list.txt", while "list.csv"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".txt");
    // The overwrite question is asked about the final path, after the extension was added.
    if (QFileInfo::exists(path) && !AppQuestion(QStringLiteral("File already exists! Replace?")))
        return;
    QString error;
    // On a failed save the error is shown and the file is not opened.
    if (!tw::SaveWideStringToFile(model->view().exportText(), path, &error)) {
        AppMessageBox(error, QMessageBox::Warning);
        return;
    }
    openInDesktop(path);
}

} // namespace tw::gui
