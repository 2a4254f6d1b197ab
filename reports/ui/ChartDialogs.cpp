/*
 * Lets the user set up a chart, give it a title as a favorite, and arrange the favorites.
 * CChartParamsDlg loads its controls from the given ChartParameters, keeps choices that depend on
 * each other in step while the user edits, and reads the controls back through check(). OK checks
 * into m_result, which parameters() returns, while Add to Favorites checks into a copy and then
 * asks for a title with CChartTitleDlg. CChartFavListDlg works directly on the ChartFavorites
 * object shared through the context and refills its list after each successful change.
 */
#include "reports/ui/ChartDialogs.h"

#include "core/Database.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "core/ui/TypedDateEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

    // Reads the seconds as UTC so that the day does not shift with the computer's time zone: 86399
    // gives 1 January 1970 and 86400 gives 2 January.
    QDate dateOf(std::int64_t seconds)
    {
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date();
    }

    // The entries carry no data: their position is the setting's value, so the order of names must
    // match the constants that currentIndex() is compared with, such as ColumnsSubCategories or
    // DatesCustom.
    template <typename Names> QComboBox* listOf(const Names& names, const char* name, QWidget* parent)
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(name);
        for (const char* text : names)
            box->addItem(text);
        return box;
    }

    // Selects the entry by its stored data, not its position. A value that is not in the box, such
    // as the number of an account that no longer exists, selects the first entry.
    void selectData(QComboBox* box, int value)
    {
        const int index = box->findData(value);
        box->setCurrentIndex(index < 0 ? 0 : index);
    }

} // namespace

// Builds the controls, loads them from p, applies the rules between them and connects the signals
// last. context is moved into m_context, so the body must read m_context and not the parameter.
CChartParamsDlg::CChartParamsDlg(ChartDialogContext context, const ChartParameters& p, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_result(p)
{
    setObjectName("chartParameters");
    setWindowTitle("Chart Parameters");
    m_columns = listOf(chartColumnNames(), "columns", this);
    m_rows = listOf(chartRowNames(), "rows", this);
    m_account = new QComboBox(this);
    m_account->setObjectName("account");
    // Account number 0 stands for all accounts. It is also the entry selectData() falls back to,
    // so it must stay first.
    m_account->addItem("-All Accounts-", 0);
    std::vector<const AccountRecord*> accounts(m_context.db.accounts.all().begin(), m_context.db.accounts.all().end());
    // Sorts a copy of the pointers, which leaves the database's own order alone. Accounts whose
    // names compare equal may come out in either order.
    std::sort(accounts.begin(), accounts.end(), [](const AccountRecord* a, const AccountRecord* b) {
        return compareNoCase(fieldText(a->name), fieldText(b->name)) < 0;
    });
    for (const AccountRecord* a : accounts)
        m_account->addItem(QString::fromStdString(shownText(a->name)), int(a->acc_no));

    auto* expense = new QGroupBox("Expense Type", this);
    m_budgeted = new QRadioButton("Amount &Budgeted", expense);
    m_budgeted->setObjectName("budgeted");
    m_spent = new QRadioButton("Amount &Spent", expense);
    m_spent->setObjectName("spent");
    auto* expenseLayout = new QVBoxLayout(expense);
    expenseLayout->addWidget(m_budgeted);
    expenseLayout->addWidget(m_spent);

    m_dates = listOf(chartDateNames(), "dates", this);
    // Typed dates are read by the program's parser; its message refuses what does not read.
    for (QDateEdit** picker : { &m_from, &m_to })
        *picker = new TypedDateEdit(m_context.formats, this);
    m_from->setObjectName("from");
    m_to->setObjectName("to");

    auto* options = new QGroupBox("Chart options", this);
    m_type = new QComboBox(options);
    m_type->setObjectName("chartType");
    // The type is stored as item data because the display order comes from chartTypeOrder(), so a
    // position in this box need not equal the enum value.
    for (ChartType type : chartTypeOrder())
        m_type->addItem(chartTypeName(type), static_cast<int>(type));
    m_legend = new QCheckBox("Show Ledgend", options);
    m_legend->setObjectName("legend");
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_type);
    optionsLayout->addWidget(m_legend);

    auto* form = new QFormLayout;
    form->addRow("&Columns", m_columns);
    form->addRow("&Rows", m_rows);
    form->addRow("Specific &Account", m_account);
    form->addRow(expense);
    form->addRow("&Dates", m_dates);
    form->addRow("&From:", m_from);
    form->addRow("To:", m_to);
    form->addRow(options);

    auto* add = new QPushButton("Add to Favorites", this);
    add->setObjectName("addFavorite");
    // Push buttons in a dialog are auto-default unless told otherwise; switching that off keeps
    // Enter from pressing this button in place of OK.
    add->setAutoDefault(false);
    auto* manage = new QPushButton("Manage Favorites", this);
    manage->setObjectName("manageFavorites");
    manage->setAutoDefault(false);
    auto* favoriteButtons = new QHBoxLayout;
    favoriteButtons->addWidget(add);
    favoriteButtons->addWidget(manage);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setText("&Help");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(favoriteButtons);
    layout->addWidget(buttons);

    // The dialog opens with the window's settings.
    m_columns->setCurrentIndex(std::clamp(p.columns, 0, m_columns->count() - 1));
    // A position outside the list moves to its nearest end: with four entries, 9 becomes 3 and -1
    // becomes 0. The clamp needs a list that is not empty.
    m_rows->setCurrentIndex(std::clamp(p.rows, 0, m_rows->count() - 1));
    selectData(m_account, p.account);
    (p.expenseMode == ModeBudgeted ? m_budgeted : m_spent)->setChecked(true);
    m_dates->setCurrentIndex(std::clamp(p.dates, 0, m_dates->count() - 1));
    selectData(m_type, static_cast<int>(p.type));
    m_legend->setChecked(p.showLegend);
    if (p.dates == DatesCustom) {
        // No from means the earliest transaction: the dialog shows the dates the chart covers.
        const DateValue first = m_context.db.transactions.firstDate();
        // A firstDate() of 0 counts as no date, so without it the picker falls back to the day of
        // now.
        m_from->setDate(dateOf(p.from != 0 ? p.from : first != 0 ? first : m_context.now));
        m_to->setDate(dateOf(p.to != 0 ? p.to : m_context.now));
    } else {
        // Both pickers get a date before fillDates() runs, because it returns without setting them
        // for DatesAll or for a choice that has no range.
        m_from->setDate(dateOf(m_context.now));
        m_to->setDate(dateOf(m_context.now));
        fillDates(p.dates);
    }
    // Runs after the expense mode was loaded, so that settings which do not allow the choice turn
    // a stored ModeBudgeted into Amount Spent.
    if (p.columns == ColumnsSubCategories)
        columnsChanged();
    else
        setExpenseType();

    // Connected after loading: otherwise the setDate() calls above would reach pickerChanged() and
    // switch Dates to custom. The combo boxes use activated, which reports user choices but not
    // setCurrentIndex().
    connect(m_columns, &QComboBox::activated, this, &CChartParamsDlg::columnsChanged);
    connect(m_rows, &QComboBox::activated, this, &CChartParamsDlg::setExpenseType);
    connect(m_account, &QComboBox::activated, this, &CChartParamsDlg::setExpenseType);
    connect(m_dates, &QComboBox::activated, this, [this](int choice) { fillDates(choice); });
    connect(m_from, &QDateEdit::dateChanged, this, &CChartParamsDlg::pickerChanged);
    connect(m_to, &QDateEdit::dateChanged, this, &CChartParamsDlg::pickerChanged);
    connect(add, &QPushButton::clicked, this, &CChartParamsDlg::addToFavorites);
    connect(manage, &QPushButton::clicked, this, &CChartParamsDlg::manageFavorites);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChartParamsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(kHelpTopic); });
}

ChartParameters CChartParamsDlg::parameters() const
{
    return m_result;
}

// Brings the pickers in line with a choice in the Dates list. DatesAll disables them, since
// check() then ignores their text; a choice without a range keeps the dates shown.
void CChartParamsDlg::fillDates(int choice)
{
    const bool all = choice == DatesAll;
    m_from->setEnabled(!all);
    m_to->setEnabled(!all);
    const auto range = chartDatesOf(choice, m_context.now);
    if (!range || all)
        return;
    // Without the blockers setDate() would emit dateChanged, and pickerChanged() would turn the
    // period just chosen into custom. They last until the function returns.
    const QSignalBlocker blockFrom(m_from);
    const QSignalBlocker blockTo(m_to);
    m_from->setDate(dateOf(range->from));
    m_to->setDate(dateOf(range->to));
}

// A date changed by hand no longer matches a named period. Setting the index does not emit
// activated, so this does not lead back into fillDates().
void CChartParamsDlg::pickerChanged()
{
    m_dates->setCurrentIndex(DatesCustom);
}

// Sub category columns force the total row and Amount Spent and lock the expense type. Leaving
// them hands the decision back to setExpenseType(), but the row choice stays at the total.
void CChartParamsDlg::columnsChanged()
{
    if (m_columns->currentIndex() != ColumnsSubCategories) {
        setExpenseType();
        return;
    }
    m_rows->setCurrentIndex(RowsTotal);
    m_spent->setChecked(true);
    m_budgeted->setEnabled(false);
    m_spent->setEnabled(false);
}

// Looks up the type of the chosen account, or gives 0 when no record has its number, as for -All
// Accounts- when no account is numbered 0.
char CChartParamsDlg::accountType() const
{
    const int accNo = m_account->currentData().toInt();
    for (const AccountRecord* a : m_context.db.accounts.all()) {
        if (a->acc_no == accNo)
            return a->type;
    }
    return 0;
}

void CChartParamsDlg::setExpenseType()
{
    const bool enabled = chartExpenseTypeEnabled(m_columns->currentIndex(), m_rows->currentIndex(), accountType());
    m_budgeted->setEnabled(enabled);
    m_spent->setEnabled(enabled);
    // A disabled choice must still read as Spent, because check() takes the mode from the buttons
    // whether they are enabled or not. Enabling them again does not bring back an earlier Amount
    // Budgeted.
    if (!enabled)
        m_spent->setChecked(true);
}

// Reads the controls into chosen and returns false at the first problem, testing the combination
// of columns, rows and account before the dates.
bool CChartParamsDlg::check(ChartParameters& chosen)
{
    chosen.columns = m_columns->currentIndex();
    chosen.rows = m_rows->currentIndex();
    chosen.account = m_account->currentData().toInt();
    if (const std::string problem = chartSettingsProblem(chosen.columns, chosen.rows, chosen.account);
        !problem.empty()) {
        m_context.ui.showMessage(problem);
        return false;
    }
    chosen.dates = m_dates->currentIndex();
    // For DatesAll both texts are emptied, and the loop below skips empty texts, so dates left in
    // the disabled pickers cannot cause a refusal.
    const bool all = chosen.dates == DatesAll;
    chosen.fromText = all ? std::string() : m_from->text().toStdString();
    chosen.toText = all ? std::string() : m_to->text().toStdString();
    // A parse result of 0 means the text was refused. The parser gives its own message, so none is
    // shown here.
    for (const std::string* text : { &chosen.fromText, &chosen.toText }) {
        if (!text->empty() && m_context.formats.parseUserDate(*text, TimeOfDay::StartOfDay) == 0)
            return false;
    }
    chosen.expenseMode = m_budgeted->isChecked() ? ModeBudgeted : ModeSpent;
    chosen.type = static_cast<ChartType>(m_type->currentData().toInt());
    chosen.showLegend = m_legend->isChecked();
    return true;
}

// OK arrives here instead of at QDialog::accept(), so the dialog closes only if check() passes;
// otherwise it stays open for correction.
void CChartParamsDlg::accept()
{
    if (check(m_result))
        QDialog::accept();
}

// Works on a copy, so saving a favorite leaves m_result alone and the dialog open. The settings
// are checked before the title is asked for, and cancelling the title adds nothing.
void CChartParamsDlg::addToFavorites()
{
    ChartParameters chosen = m_result;
    if (!check(chosen))
        return;
    CChartTitleDlg title(QString::fromStdString(m_context.selectedFavorite), this);
    if (title.exec() == QDialog::Accepted)
        m_context.favorites.add(title.title().toStdString(), chosen, m_context.formats, m_context.ui);
}

void CChartParamsDlg::manageFavorites()
{
    CChartFavListDlg(m_context.favorites, m_context.ui, this).exec();
}

// ------------------------------------------------------------------------------------------------

CChartTitleDlg::CChartTitleDlg(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("chartTitle");
    setWindowTitle("Chart Title");
    m_edit = new QLineEdit(title, this);
    m_edit->setObjectName("title");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter a title for this Chart:", this));
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

// Gives the text exactly as typed, which may be empty. It can be read after exec() returns because
// the dialog object still owns the field.
QString CChartTitleDlg::title() const
{
    return m_edit->text();
}

// ------------------------------------------------------------------------------------------------

CChartFavListDlg::CChartFavListDlg(ChartFavorites& favorites, UserInterface& ui, QWidget* parent)
    : QDialog(parent)
    , m_favorites(favorites)
    , m_ui(ui)
{
    setObjectName("chartFavorites");
    setWindowTitle("Chart Favorites");
    m_list = new QListWidget(this);
    m_list->setObjectName("favorites");
    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* up = button("Move Up", "moveUp");
    QPushButton* down = button("Move Down", "moveDown");
    QPushButton* remove = button("Delete", "delete");
    QPushButton* reset = button("Reset all to defaults", "reset");
    auto* side = new QVBoxLayout;
    for (QPushButton* b : { up, down, remove, reset })
        side->addWidget(b);
    side->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(m_list);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // The row is read first because fill() rebuilds the list and loses the selection. Passing row
    // - 1 keeps the moved favorite selected: from row 2 it is selected again at row 1.
    connect(up, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (m_favorites.moveUp(selectedEntry()))
            fill(row - 1);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (m_favorites.moveDown(selectedEntry()))
            fill(row + 1);
    });
    // The same row is selected again, so the next favorite takes the place of the deleted one.
    // After deleting row 2 of three, fill() clamps to row 1, the new last one.
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_list->currentRow();
        if (row >= 0 && m_favorites.remove(selectedEntry()))
            fill(row);
    });
    // When reset() returns false, the list and its selection stay as they are.
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_favorites.reset(m_ui))
            fill(0);
    });
    fill(0);
}

// Rebuilds the rows from listed() and selects the nearest valid row. The count check is needed
// because an empty list would give std::clamp an upper bound of -1, below its lower bound.
void CChartFavListDlg::fill(int selectedRow)
{
    m_list->clear();
    for (const auto& f : m_favorites.listed())
        m_list->addItem(QString::fromStdString(f.name));
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::clamp(selectedRow, 0, m_list->count() - 1));
}

// Translates the selected row into the entry number that the favorites' methods take, or -1
// without a selection. It asks listed() afresh, so the rows on screen match it only if fill() has
// run after each change.
int CChartFavListDlg::selectedEntry() const
{
    const int row = m_list->currentRow();
    const auto listed = m_favorites.listed();
    return row >= 0 && row < int(listed.size()) ? listed[std::size_t(row)].entry : -1;
}

} // namespace kestrava
