// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The option controls of the main window. Every control bound to an option of the registry is
// made here and named after the option's control ("BoxCountHanAsWords"), so that the binder, the
// settings and the automation object find it by name wherever the frame places it.

class QWidget;

namespace tw::gui {

// The "General" settings page: counting, repetition analysis, adding files, program sources.
QWidget* createGeneralPage(QWidget* parent);
// The "Formats" settings page with its sub-pages "MS Word", "MS Excel", "MS PowerPoint",
// "MS Publisher", "Open office && Star Office", "XML", "Program sources" (and the never shown
// "HTML" page).
QWidget* createFormatsPage(QWidget* parent);

// The "Report" group of the statistics panel (PanelStats): EditRate "Rate", EditCurrency
// "Currency", EditTax "Tax %", EditDiscount "Discount %". The total amount display
// (EditTotalAmount) is the statistics panel's own and is not made here; a frame may add it to
// the group's grid layout (row 4) after these fields.
QWidget* createPricingFields(QWidget* parent);

// The option fields of the "Report" settings page: ComboRatingType "Rating type", EditLineLen
// "Line length" with its unit ComboLineLen, EditPageSize "Page size" with its unit ComboPageSize,
// and the invoice template field EditInvoiceFile.
QWidget* createReportSettingsFields(QWidget* parent);

} // namespace tw::gui
