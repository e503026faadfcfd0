#include "Options.h"

#include <QLocale>

namespace tw {

namespace {

struct Seed {
    const char* name;
    OptionType type;
    const char* def;
};

// The main window's stored options in their settings order, then the options that are not stored.
const Seed kStored[] = {
    {"BoxWordExcludeFields.Checked", OptionType::Bool, "FALSE"},
    {"BoxWordIncludeAutoShapes.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeComments.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeDiagrams.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeEndnotes.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeFooters.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeFootnotes.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeGrouped.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeHeaders.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludePlainText.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeTextBoxes.Checked", OptionType::Bool, "TRUE"},
    {"BoxWordIncludeWordArt.Checked", OptionType::Bool, "TRUE"},
    {"EditInvoiceFile.Text", OptionType::Text, "Invoice.dot"},
    {"EditLineLen.Value", OptionType::Double, "55"},
    {"EditPageSize.Value", OptionType::Double, "1024"},
    {"ComboLineLen.ItemIndex", OptionType::Int, "1"},
    {"ComboPageSize.ItemIndex", OptionType::Int, "1"},
    {"ComboRatingType.ItemIndex", OptionType::Int, "5"},
    {"BoxCountWordWithNumsAsNums.Checked", OptionType::Bool, "FALSE"},
    {"BoxIgnoreSentencesContainingNumbers.Checked", OptionType::Bool, "FALSE"},
    {"List.Tag", OptionType::Int, "0"},
    {"EditTax.Value", OptionType::Double, "0"},
    {"EditRate.Value", OptionType::Double, "0.08"},
    {"EditDiscount.Value", OptionType::Double, "0"},
    {"BoxAnalyzeSentencesRepetitions.Checked", OptionType::Bool, "TRUE"},
    {"BoxAnalyzeTextStatistics.Checked", OptionType::Bool, "TRUE"},
    {"BoxCaseSensitiveStats.Checked", OptionType::Bool, "FALSE"},
    {"BoxExcelIncludeAutoShapes.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeChartAxis.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeCharts.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeChartTitles.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeComments.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeDiagrams.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeGrouped.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludePlainText.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeSheetTitles.Checked", OptionType::Bool, "FALSE"},
    {"BoxExcelIncludeTextBoxes.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeWordArt.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeAutoShapes.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeComments.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeDiagrams.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeGrouped.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludePlaceHolders.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeTextBoxes.Checked", OptionType::Bool, "TRUE"},
    {"BoxPPTIncludeWordArt.Checked", OptionType::Bool, "TRUE"},
    {"ListWords.Tag", OptionType::Int, "1"},
    {"ListSentences.Tag", OptionType::Int, "1"},
    {"BoxCountHanAsWords.Checked", OptionType::Bool, "FALSE"},
    {"AViewStyleList.Checked", OptionType::Bool, "FALSE"},
    {"AViewStyleReport.Checked", OptionType::Bool, "TRUE"},
    {"AToolbarTop.Checked", OptionType::Bool, "TRUE"},
    {"AToolbarBottom.Checked", OptionType::Bool, "FALSE"},
    {"AToolbarOff.Checked", OptionType::Bool, "FALSE"},
    {"BoxAutoAnalyzeFiles.Checked", OptionType::Bool, "TRUE"},
    {"PanelLower.Height", OptionType::Int, "269"},
    {"AToggleLowerPanel.Tag", OptionType::Int, "0"},
    {"GroupGeneralSources.Height", OptionType::Int, "209"},
    {"BoxSourcesCountStrings.Checked", OptionType::Bool, "TRUE"},
    {"BoxSourcesCountComments.Checked", OptionType::Bool, "FALSE"},
    {"BoxConfirmExit.Checked", OptionType::Bool, "FALSE"},
    {"BoxAddFoldersWithSubfolders.Checked", OptionType::Bool, "TRUE"},
    {"RadioXMLAttributes.Checked", OptionType::Bool, "FALSE"},
    {"RadioXMLBoth.Checked", OptionType::Bool, "FALSE"},
    {"RadioXMLNodes.Checked", OptionType::Bool, "TRUE"},
    {"BoxPubAltTexts.Checked", OptionType::Bool, "FALSE"},
    {"BoxPubFooters.Checked", OptionType::Bool, "TRUE"},
    {"BoxPubHeaders.Checked", OptionType::Bool, "TRUE"},
    {"BoxPubProcessGrouped.Checked", OptionType::Bool, "TRUE"},
    {"BoxPubShapes.Checked", OptionType::Bool, "TRUE"},
    {"BoxPubWordArt.Checked", OptionType::Bool, "TRUE"},
    {"BoxOOEndNotes.Checked", OptionType::Bool, "TRUE"},
    {"BoxOOFootNotes.Checked", OptionType::Bool, "TRUE"},
    {"BoxOOText.Checked", OptionType::Bool, "TRUE"},
    {"BoxOOTextFrames.Checked", OptionType::Bool, "TRUE"},
    {"BoxExcelIncludeHiddenCells.Checked", OptionType::Bool, "TRUE"},
    {"PageControl.Visible", OptionType::Bool, "TRUE"},
    {"EditCurrency.Text", OptionType::Text, "EUR"},
    {"EditSentenceDelimiters.Text", OptionType::Text, ".!?"},
    {"EditWordConnectors.Text", OptionType::Text, "_@"},
    {"PageControl.Tag", OptionType::Int, "0"},
    {"BoxPPTIncludeNotes.Checked", OptionType::Bool, "TRUE"},
    {"AMinimizeToTray.Checked", OptionType::Bool, "FALSE"},
};

const Seed kTransient[] = {
    {"BoxAutoSaveContent.Checked", OptionType::Bool, "FALSE"},
    {"MemoXMLTags.Text", OptionType::Text, ""},
    {"RadioXMLTags.ItemIndex", OptionType::Int, "0"},
};

QVariant convert(OptionType type, const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() != QMetaType::QString) {
        switch (type) {
        case OptionType::Bool: return v.toBool();
        case OptionType::Int: return v.toInt(ok);
        case OptionType::Double: return v.toDouble(ok);
        case OptionType::Text: return v.toString();
        }
    }
    const QString s = v.toString();
    switch (type) {
    case OptionType::Bool: return parseBoolText(s, ok);
    case OptionType::Int: return s.trimmed().toInt(ok);
    case OptionType::Double: {
        double d = s.trimmed().toDouble(ok);  // C form first, then the user's form
        if (!*ok)
            d = QLocale().toDouble(s.trimmed(), ok);
        return d;
    }
    case OptionType::Text: return s;
    }
    *ok = false;
    return {};
}

} // namespace

bool parseBoolText(const QString& s, bool* ok)
{
    const QString u = s.trimmed().toUpper();
    *ok = true;
    if (u == QLatin1String("TRUE") || u == QLatin1String("YES") || u == QLatin1String("Y"))
        return true;
    if (u == QLatin1String("FALSE") || u == QLatin1String("NO") || u == QLatin1String("N"))
        return false;
    *ok = false;
    return false;
}

OptionsRegistry::OptionsRegistry()
{
    auto addAll = [this](const Seed* seeds, size_t n, bool stored) {
        for (size_t i = 0; i < n; ++i) {
            OptionDef d{QString::fromLatin1(seeds[i].name), seeds[i].type, {}, stored};
            bool ok = false;
            d.defaultValue = convert(d.type, QString::fromLatin1(seeds[i].def), &ok);
            Q_ASSERT(ok);
            m_byName.insert(d.name, int(m_defs.size()));
            const QString ctl = d.control();
            if (m_byControl.contains(ctl))
                m_byControl[ctl] = -1;  // ambiguous: needs the full name
            else
                m_byControl.insert(ctl, int(m_defs.size()));
            m_defs.push_back(d);
        }
    };
    addAll(kStored, sizeof kStored / sizeof *kStored, true);
    addAll(kTransient, sizeof kTransient / sizeof *kTransient, false);
}

const OptionsRegistry& OptionsRegistry::instance()
{
    static const OptionsRegistry r;
    return r;
}

const OptionDef* OptionsRegistry::find(const QString& nameOrControl) const
{
    int i = m_byName.value(nameOrControl, -1);
    if (i < 0)
        i = m_byControl.value(nameOrControl, -1);
    return i < 0 ? nullptr : &m_defs.at(i);
}

QVariant Options::get(const QString& name) const
{
    const auto it = m_values.constFind(name);
    if (it != m_values.constEnd())
        return *it;
    const OptionDef* d = OptionsRegistry::instance().find(name);
    return d ? d->defaultValue : QVariant();
}

QVariant Options::read(const char* control, const char* property) const
{
    return get(QLatin1String(control) + QLatin1Char('.') + QLatin1String(property));
}

bool Options::checked(const char* control) const { return read(control, "Checked").toBool(); }
QString Options::text(const char* control) const { return read(control, "Text").toString(); }
double Options::value(const char* control) const { return read(control, "Value").toDouble(); }
int Options::itemIndex(const char* control) const { return read(control, "ItemIndex").toInt(); }
int Options::tag(const char* control) const { return read(control, "Tag").toInt(); }

bool Options::set(const QString& nameOrControl, const QVariant& value, QString* error)
{
    const OptionDef* d = OptionsRegistry::instance().find(nameOrControl);
    if (!d) {
        if (error)
            *error = QStringLiteral("Unknown option: %1").arg(nameOrControl);
        return false;
    }
    bool ok = false;
    const QVariant v = convert(d->type, value, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Invalid value for %1: %2").arg(d->name, value.toString());
        return false;
    }
    m_values.insert(d->name, v);
    return true;
}

} // namespace tw
