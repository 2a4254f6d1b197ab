/*
 * Runs the chart window: a bar with the parameters button, the favorites and the chart types above
 * the view that shows the chart. The dialog, a favorite and a request for one account's chart all
 * fill m_params and then call compute(), which builds the grid and hands it to the view. Choosing
 * another type skips that step and passes just the type on. m_computing guards these paths, since
 * window events still run during a calculation. The font conversions must be set before
 * initialUpdate() if a stored font is to reach the chart.
 */
#include "reports/ui/CChartFrame.h"

#include "app/CKvDoc.h"
#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "reports/ChartComputation.h"
#include "reports/ui/CChartView.h"
#include "reports/ui/ChartDialogs.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseFiles.h"

#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    const char* const kGraphFontSection = "GraphFont";

} // namespace

CChartFrame::CChartFrame(CKvDoc& doc, QWidget* parent)
    : QWidget(parent)
    , m_doc(doc)
{
    setObjectName("chartFrame");
    auto* bar = new QWidget(this);
    bar->setObjectName("chartBar");
    m_setParameters = new QPushButton("Set Parameters", bar);
    m_setParameters->setObjectName("setParameters");
    m_setParameters->setDefault(true);
    m_favoritesList = new QComboBox(bar);
    m_favoritesList->setObjectName("favorites");
    m_favoritesList->setMinimumContentsLength(28);
    m_typeList = new QComboBox(bar);
    m_typeList->setObjectName("chartTypes");
    // Each entry carries its type as data, so chooseType and showChartType work by value and do
    // not depend on the order of the list.
    for (ChartType type : chartTypeOrder())
        m_typeList->addItem(chartTypeName(type), static_cast<int>(type));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 4, 4, 4);
    barLayout->addWidget(m_setParameters);
    barLayout->addSpacing(12);
    barLayout->addWidget(new QLabel("Favorites:", bar));
    barLayout->addWidget(m_favoritesList);
    barLayout->addSpacing(12);
    barLayout->addWidget(m_typeList);
    barLayout->addStretch();

    m_view = new CChartView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    connect(m_setParameters, &QPushButton::clicked, this, &CChartFrame::setParameters);
    // "Set Parameters" is the bar's default button: Enter anywhere in the window presses it.
    for (int key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto* enter = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, m_setParameters, &QPushButton::click);
    }
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // or setting these lists in code does not start a calculation.
    connect(m_favoritesList, &QComboBox::activated, this, &CChartFrame::applyFavorite);
    connect(m_typeList, &QComboBox::activated, this, &CChartFrame::chooseType);
    connect(m_view, &CChartView::doubleClicked, this, &CChartFrame::activateAccountBook);
    m_view->setChartType(m_params.type);
    showChartType();
    fillFavorites();
    m_doc.addView(*this);
}

CChartFrame::~CChartFrame()
{
    m_doc.removeView(*this);
}

// Without both functions chooseGraphFont does nothing, and without the first a stored font is not
// applied.
void CChartFrame::setFontConversion(ToFont toFont, FromFont fromFont)
{
    m_toFont = std::move(toFont);
    m_fromFont = std::move(fromFont);
}

void CChartFrame::initialUpdate()
{
    m_graphFont = loadFontSetting(m_doc.settings(), kGraphFontSection);
    // A missing or zero height means no font was stored. The view is then left alone, because
    // setting a font would also change how the title is written.
    if (m_toFont && m_doc.settings().getInt(kGraphFontSection, "Height", 0) != 0)
        m_view->setChartFont(m_toFont(m_graphFont));
}

// The header is reached afresh each time: an Optimize puts new files, and a new header, in place.
ChartFavorites CChartFrame::favorites()
{
    // The callback refers to these files, so the returned object is meant for use at once and must
    // not be kept.
    DatabaseFiles& files = m_doc.session().files();
    return ChartFavorites(files.header(), [&files] { return files.writeHeader(); });
}

void CChartFrame::fillFavorites()
{
    // Clearing comes before the test, so the list is left empty when no document is open.
    m_favoritesList->clear();
    if (!m_doc.isOpen())
        return;
    for (const ChartFavorites::Listed& f : favorites().listed())
        m_favoritesList->addItem(QString::fromStdString(f.name), f.entry);
    m_favoritesList->setCurrentIndex(-1);
}

void CChartFrame::showChartType()
{
    m_typeList->setCurrentIndex(m_typeList->findData(static_cast<int>(m_params.type)));
}

void CChartFrame::setParameters()
{
    if (m_computing)
        return;
    ChartFavorites list = favorites();
    // The name is read now because the refill at the end of this method clears the selection. With
    // nothing selected the dialog gets an empty name.
    const QString selected = m_favoritesList->currentIndex() >= 0 ? m_favoritesList->currentText() : QString();
    ChartDialogContext context { m_doc.database(),    m_doc.formats(),       m_doc.ui(), list,
                                 m_doc.clock().now(), selected.toStdString() };
    CChartParamsDlg dialog(context, m_params, this);
    connect(&dialog, &CChartParamsDlg::helpRequested, this, &CChartFrame::helpRequested);
    if (dialog.exec() == QDialog::Accepted) {
        ChartParameters chosen = dialog.parameters();
        const Formats& formats = m_doc.formats();
        // An empty text becomes 0, which means no date here as in showAccountChart. The start is
        // read as the beginning of its day and the end as the close of its day, so a range from
        // one date to the same date covers that whole day.
        chosen.from = chosen.fromText.empty() ? 0 : formats.parseUserDate(chosen.fromText, TimeOfDay::StartOfDay);
        chosen.to = chosen.toText.empty() ? 0 : formats.parseUserDate(chosen.toText, TimeOfDay::EndOfDay);
        m_params = chosen;
        compute({});
    }
    // The dialog was given the favorites, so the list is filled again after Cancel as well as
    // after OK.
    fillFavorites();
}

void CChartFrame::applyFavorite(int index)
{
    // An index of -1 yields invalid data, which reads as entry 0, so the index must be tested
    // before the entry is trusted. An entry whose name is empty is ignored too.
    const int entry = m_favoritesList->itemData(index).toInt();
    if (m_computing || index < 0 || favorites().nameOf(entry).empty())
        return;
    // The favorite replaces all the parameters at once, and its name goes on to the calculation as
    // the title.
    m_params = favorites().apply(entry, m_doc.clock().now(), m_doc.formats());
    compute(m_params.favoriteName);
}

// The grid does not depend on this choice here, so the view just draws the one it has in the new
// form.
void CChartFrame::chooseType(int index)
{
    m_params.type = static_cast<ChartType>(m_typeList->itemData(index).toInt());
    m_view->setChartType(m_params.type);
}

void CChartFrame::showAccountChart(int accountNo, const std::string& command)
{
    if (m_computing)
        return;
    const AccountRecord* account = nullptr;
    for (const AccountRecord* a : m_doc.database().accounts.all()) {
        if (a->acc_no == accountNo)
            account = a;
    }
    if (!account)
        return;
    const DateRange& range = m_doc.dateRange();
    // The chart no longer comes from a favorite, so the name goes. The parameters are changed in
    // place, which means the dialog opens with them the next time.
    m_params.favoriteName.clear();
    m_params.expenseMode = ModeSpent;
    m_params.dates = DatesCustom;
    m_params.from = range.from;
    m_params.to = range.to;
    // The texts must agree with the dates, with 0 becoming an empty text: the reverse of what
    // setParameters does.
    m_params.fromText = range.from == 0 ? std::string() : m_doc.formats().formatDate(range.from);
    m_params.toText = range.to == 0 ? std::string() : m_doc.formats().formatDate(range.to);
    m_params.account = accountNo;
    m_params.showLegend = true;
    if (command == "SubCatChart") {
        m_params.columns = ColumnsSubCategories;
        m_params.rows = RowsTotal;
        m_params.type = ChartType::Pie;
    } else {
        m_params.type = ChartType::Bar3DVertical;
        m_params.columns = ColumnsMonths;
        if (account->type == 'E')
            m_params.rows = RowsBudgetVsActual;
        else if (account->type == 'I' || account->type == 'C')
            m_params.rows = RowsTotal;
        else
            m_params.rows = RowsEndingBalance;
    }
    compute({});
}

void CChartFrame::compute(const std::string& favoriteTitle)
{
    // The progress lets window events run: a second request meanwhile waits for the first.
    if (m_computing)
        return;
    UserInterface& ui = m_doc.ui();
    ui.setStatus("Calculating graph data...");
    // Raised just around the calculation, and cleared before the view gets its new grid so that
    // redraw hints are obeyed again.
    m_computing = true;
    std::optional<ChartGrid> grid
        = computeChart(m_doc.database(), m_params, m_doc.formats(), ui, DateValue(m_doc.clock().now()), favoriteTitle);
    m_computing = false;
    // The value labels lead with the same symbol as the program's amounts.
    m_view->setCurrencySymbol(QString::fromStdString(utf8Left(m_doc.formats().formatAmount(0, false, true, false), 1)));
    // A calculation without a result hands over an empty grid, so the former chart does not stay
    // on show under the new parameters.
    m_view->setGrid(grid ? std::move(*grid) : ChartGrid {});
    m_view->setChartType(m_params.type);
    // A favorite, the dialog or an account's chart may have changed the type, so the list is
    // brought back in line.
    showChartType();
    ui.resetStatus();
}

void CChartFrame::updateViews(const CKvHint& hint)
{
    // Only a plain redraw reaches the chart; it is not computed again when the data change.
    if (hint.flags == 0 && !m_computing)
        m_view->update();
}

bool CChartFrame::commandState(int id, CommandState& state)
{
    if (id != cmd::GraphFont)
        return false;
    state.enabled = true;
    return true;
}

bool CChartFrame::runCommand(int id)
{
    if (id != cmd::GraphFont)
        return false;
    chooseGraphFont();
    return true;
}

PrintableView* CChartFrame::printable()
{
    return m_view;
}

void CChartFrame::chooseGraphFont()
{
    // Both directions are needed, one to open the font dialog with the present setting and one to
    // store the answer.
    if (!m_toFont || !m_fromFont)
        return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_toFont(m_graphFont), this, "Font");
    if (!ok)
        return;
    const FontSetting chosen = m_fromFont(font, m_graphFont);
    // The former setting is passed along here and to the conversion above, so m_graphFont may be
    // replaced only after both calls.
    saveFontSetting(m_doc.settings(), kGraphFontSection, chosen, m_graphFont);
    m_graphFont = chosen;
    m_view->setChartFont(m_toFont(chosen));
}

} // namespace kestrava
