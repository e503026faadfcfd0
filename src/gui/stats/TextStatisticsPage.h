// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Text statistics" page: "Show words" / "Show sentences" and the two frequency views
// ListWords and ListSentences (at most one visible) with their context menu. The views' sort
// states live in their "Tag" property, where the settings find them.

#include <QWidget>

class QMenu;
class QPushButton;
class QTreeView;

namespace tw {
class TStatistics;
}

namespace tw::gui {

class FrequencyModel;

class TextStatisticsPage : public QWidget {
    Q_OBJECT
public:
    explicit TextStatisticsPage(QWidget* parent);

    // Both views refilled from the merged statistics (hidden ones stay hidden).
    void fill(const tw::TStatistics& statistics);
    // Both views emptied and hidden.
    void clear();
    void showWordView();
    void showSentenceView();

    bool wordViewEmpty() const;
    bool wordViewVisible() const;
    bool sentenceViewVisible() const;
    // The buttons follow the list: enabled when checked rows exist.
    void setShowEnabled(bool enabled);

    QTreeView* wordView() const { return m_words; }
    QTreeView* sentenceView() const { return m_sentences; }
    FrequencyModel* wordModel() const { return m_wordModel; }
    FrequencyModel* sentenceModel() const { return m_sentenceModel; }
    // "Export": the visible view into a text file chosen by the user.
    void exportVisible();

signals:
    void showWordsClicked();
    void showSentencesClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* makeView(const char* objectName, FrequencyModel* model);
    void popup(QTreeView* view, const QPoint& pos);

    QPushButton* m_showWords;
    QPushButton* m_showSentences;
    FrequencyModel* m_wordModel;
    FrequencyModel* m_sentenceModel;
    QTreeView* m_words;
    QTreeView* m_sentences;
    QMenu* m_popup;
};

} // namespace tw::gui
