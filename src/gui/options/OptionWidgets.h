// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small controls the option pages are made of.

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace tw::gui {

// A group of radio buttons whose choice is one index ("Treat file contents as:").
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
public:
    RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
    QAbstractButton* button(int index) const;
signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* m_buttons;
};

// A number edit that shows at least `minDecimals` and at most `decimals` places ("0.00##"),
// with the user's decimal separator.
class NumberEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    NumberEdit(double minimum, double maximum, int decimals, int minDecimals, QWidget* parent = nullptr);
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    int m_minDecimals;
};

// A group box whose preferred height is an option (GroupGeneralSources.Height): the layout may
// give it more room, but what is stored is the height the user's settings asked for.
class HeightGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int Height READ storedHeight WRITE setStoredHeight)
public:
    HeightGroupBox(const QString& title, int height, QWidget* parent = nullptr);
    int storedHeight() const { return m_height; }
    void setStoredHeight(int height);
    QSize sizeHint() const override;

private:
    int m_height;
};

// The sentence delimiter and word connector edits: letters, digits, white space and characters
// already in the edit are refused as they are typed.
class DelimiterValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Upper case, as typed (EditCurrency).
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace tw::gui
