// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionWidgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLocale>
#include <QRadioButton>
#include <QSet>
#include <cmath>

namespace tw::gui {

// Each button's id is its item index, and it sits at row i / columns, column i % columns, so 2
// items in 2 columns share row 0; a columns value below 1 is taken as 1, and the first item starts
// checked.
RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    columns = qMax(1, columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        m_buttons->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    if (!items.isEmpty())
        m_buttons->button(0)->setChecked(true);
    // idToggled fires for the button turned off and for the one turned on; only the second emits,
    // so each change gives one itemIndexChanged.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            emit itemIndexChanged(id);
    });
}

int RadioGroup::itemIndex() const { return m_buttons->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    // An index with no button is ignored.
    if (QAbstractButton* b = m_buttons->button(index))
        b->setChecked(true);
}

QAbstractButton* RadioGroup::button(int index) const { return m_buttons->button(index); }

NumberEdit::NumberEdit(double minimum, double maximum, int decimals, int minDecimals, QWidget* parent)
    : QDoubleSpinBox(parent), m_minDecimals(minDecimals)
{
    setDecimals(decimals);
    setRange(minimum, maximum);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Group separators are turned off on the locale that both display and parsing use, so validate
    // never has to accept them.
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);  // 1024, not 1,024
    setLocale(plain);
}

QString NumberEdit::textFromValue(double value) const
{
    QString s = locale().toString(value, 'f', decimals());
    const QChar point = locale().decimalPoint().front();
    const qsizetype p = s.indexOf(point);
    if (p < 0)
        return s;
    // Trailing zeros beyond the shown minimum go.
    qsizetype end = s.size();
    // With decimals 4 and minDecimals 2, 0.08 formats as "0.0800" and is trimmed to "0.08"; with
    // minDecimals 0, 55 gives "55.0000", is trimmed to "55.", and the step below drops the point.
    while (end > p + 1 + m_minDecimals && s.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end == p + 1)
        --end;  // no decimals at all: no separator either
    return s.left(end);
}

double NumberEdit::valueFromText(const QString& text) const
{
    bool ok = false;
    const double v = locale().toDouble(text.trimmed(), &ok);
    // Text the user's locale cannot read is tried again in the C locale, which reads "." as the
    // decimal point.
    return ok ? v : QLocale::c().toDouble(text.trimmed());
}

QValidator::State NumberEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    const QString t = input.trimmed();
    if (t.isEmpty())
        return QValidator::Intermediate;
    const QChar point = locale().decimalPoint().front();
    bool seenPoint = false;
    int places = 0;
    // Only digits pass, plus a single decimal point when decimals are allowed; a sign, a second
    // point or a separator is refused at once.
    for (const QChar c : t) {
        if (c == point && !seenPoint && decimals() > 0)
            seenPoint = true;
        else if (c.isDigit())
            places += seenPoint ? 1 : 0;
        else
            return QValidator::Invalid;  // option numbers are never negative
    }
    if (places > decimals())
        return QValidator::Invalid;
    bool ok = false;
    const double v = locale().toDouble(t, &ok);
    // A lone point parses to nothing and stays Intermediate, so typing can go on.
    if (!ok)
        return QValidator::Intermediate;
    // Above the maximum no further typing can help, so it is Invalid; below the minimum the text
    // may still grow into range.
    if (v > maximum())
        return QValidator::Invalid;
    return v < minimum() ? QValidator::Intermediate : QValidator::Acceptable;
}

HeightGroupBox::HeightGroupBox(const QString& title, int height, QWidget* parent)
    : QGroupBox(title, parent), m_height(height)
{
}

void HeightGroupBox::setStoredHeight(int height)
{
    // Zero, negative and unchanged heights are ignored; otherwise updateGeometry makes the layout
    // ask for the new hint.
    if (height <= 0 || height == m_height)
        return;
    m_height = height;
    updateGeometry();
}

QSize HeightGroupBox::sizeHint() const
{
    QSize s = QGroupBox::sizeHint();
    // The stored height is capped at 400 above the minimum hint and never goes below the natural
    // hint: with a minimum of 100 and a natural 150, a stored 209 gives 209 and a stored 1000
    // gives 500.
    s.setHeight(qMax(s.height(), qMin(m_height, minimumSizeHint().height() + 400)));
    return s;
}

QValidator::State DelimiterValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    QSet<QChar> seen;
    for (const QChar c : std::as_const(input)) {
        // Invalid rejects the keystroke, so ".!?" is kept while a second "." or a letter is
        // refused.
        if (c.isLetter() || c.isDigit() || c.isSpace() || seen.contains(c))
            return QValidator::Invalid;
        seen.insert(c);
    }
    return QValidator::Acceptable;
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos)
    input = input.toUpper();
    return QValidator::Acceptable;
}

} // namespace tw::gui
