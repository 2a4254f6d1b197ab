/*
 * Runs the budget window: it lists the expense accounts, shows their totals and starts the budget
 * commands. BudgetSetup does the calculating and the ledger work, while the dialog asks the
 * questions and shows the results. The accounts are collected once, in the constructor, and the
 * list then draws from those live records. Do Budget, Undo Budget, Modify and Ave Spent each end
 * in computeBudgetTotals() when they go through, which refreshes m_totals, the fields and the
 * rows. Printing uses the same accounts and the m_totals computed last, so a new command that
 * changes amounts must recompute them too.
 */
#include "CBudgetSetupDlg.h"

#include "BudgetPrinter.h"
#include "CBudgetAmountDlg.h"
#include "CBudgetAveParamsDlg.h"
#include "CBudgetDateDlg.h"
#include "CBudgetListBox.h"
#include "CBudgetUndoDlg.h"

#include "BudgetDocument.h"
#include "core/AccountRecord.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/SettingsStore.h"
#include "core/UserInterface.h"
#include "storage/DatabaseFiles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    // Makes a field that only displays a result: it can't be typed in and is skipped by Tab. The
    // width is in pixels, so callers convert from dialog units first.
    QLineEdit* totalField(QWidget* parent, const char* name, int width)
    {
        auto* field = new QLineEdit(parent);
        field->setObjectName(QString::fromLatin1(name));
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        field->setFocusPolicy(Qt::NoFocus);
        field->setFixedWidth(width);
        return field;
    }

} // namespace

// Builds the widgets first and fills them last, because computeBudgetTotals() writes to the list
// and to the fields that buildTotals() creates. The averaging choices start as the settings hold
// them.
CBudgetSetupDlg::CBudgetSetupDlg(const BudgetDocument& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_setup(doc.ledger, doc.ui, doc.files, doc.formats)
    , m_params(BudgetAverageParams::read(doc.settings))
{
    setWindowTitle(QStringLiteral("Budget Setup"));
    setObjectName(QStringLiteral("budgetSetupDialog"));
    m_list = new CBudgetListBox(doc.formats, this);
    m_list->setObjectName(QStringLiteral("budgetList"));
    // The clicked item is not passed on, since modify() looks up the selected row itself.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { modify(); });

    auto* note = new QLabel(QStringLiteral("The Budget Amount column controls how much will be budgeted into the "
                                           "account when the \"Do Budget\" operation is performed."),
                            this);
    note->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addWidget(note);
    left->addWidget(buildHeading());
    left->addWidget(m_list, 1);
    left->addWidget(buildTotals());

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton("Do &Budget", "doBudgetButton", &CBudgetSetupDlg::doBudget));
    buttons->addWidget(addButton("&Undo Budget", "undoBudgetButton", &CBudgetSetupDlg::undoBudget));
    buttons->addWidget(addButton("&Modify", "modifyButton", &CBudgetSetupDlg::modify));
    buttons->addSpacing(12);
    buttons->addWidget(addButton("Print", "printButton", &CBudgetSetupDlg::printBudget));
    buttons->addWidget(addButton("Print Pre&view", "previewButton", &CBudgetSetupDlg::printPreview));
    buttons->addWidget(addButton("&Help", "helpButton", &CBudgetSetupDlg::showHelp));
    buttons->addStretch(1);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    // The other buttons have autoDefault turned off, so Enter presses Close and can't start a
    // budget run by accident.
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // The width comes from the finished layout, so this has to follow the addLayout() calls; 420
    // pixels is only the starting height.
    resize(sizeHint().width(), 420);

    // The accounts must be in the list before the totals are computed and the rows first painted.
    // They are not collected again while the dialog is open.
    m_list->setAccounts(BudgetSetup::listedAccounts(doc.ledger.database().accounts));
    computeBudgetTotals();
    m_list->setFocus();
}

// Creates a command button wired to a member function without arguments. The dialog is its parent,
// but the caller still has to put it in a layout.
QPushButton* CBudgetSetupDlg::addButton(const char* text, const char* name, void (CBudgetSetupDlg::*slot)())
{
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

// Places the titles by hand at the column positions of CBudgetListBox instead of using a layout,
// so changing kRightEdges moves the titles and the columns together.
QWidget* CBudgetSetupDlg::buildHeading()
{
    // The titles sit over the list's columns: the amounts' titles end where their column ends.
    const QFont& f = font();
    const auto px = [&f](int dlu) { return CBudgetListBox::dluToPixels(f, dlu); };
    auto* heading = new QWidget(this);
    const int height = QFontMetrics(f).height() + px(6);
    heading->setFixedSize(px(CBudgetListBox::kWidth), height);
    auto* name = new QLabel(QStringLiteral("Account Name"), heading);
    name->setGeometry(px(2), 0, px(70), height);
    name->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    const char* titles[3] = { "Budget Amount", "Cur. Balance", "New Balance" };
    for (int i = 0; i < 3; ++i) {
        auto* title = new QLabel(QString::fromLatin1(titles[i]), heading);
        // Each title is 50 units wide and ends at its column's edge: "Budget Amount" runs from 70
        // to 120, "New Balance" from 170 to 220.
        title->setGeometry(px(CBudgetListBox::kRightEdges[i] - 50), 0, px(50), height);
        title->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    }
    // The fourth title is a button, from 224 to 270 units, that opens the averaging choices behind
    // its column.
    auto* average = new QPushButton(QStringLiteral("Ave Spent"), heading);
    average->setObjectName(QStringLiteral("aveSpentButton"));
    average->setAutoDefault(false);
    average->setGeometry(px(CBudgetListBox::kRightEdges[3] - 46), 0, px(46), height);
    connect(average, &QPushButton::clicked, this, &CBudgetSetupDlg::averageParameters);
    return heading;
}

// Lays out two lines under the list, 4 units apart: the budget total and the remainder end at the
// first amount column's edge (68 to 120 units), the average total at the last one's (218 to 270).
QWidget* CBudgetSetupDlg::buildTotals()
{
    const QFont& f = font();
    const auto px = [&f](int dlu) { return CBudgetListBox::dluToPixels(f, dlu); };
    auto* box = new QWidget(this);
    const int line = QFontMetrics(f).height() + px(6);
    box->setFixedSize(px(CBudgetListBox::kWidth), 2 * line + px(4));
    const auto label = [&](const QString& text, int x, int y, int width, Qt::Alignment align) {
        auto* l = new QLabel(text, box);
        l->setGeometry(x, y, width, line);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    label(QStringLiteral("Total Budgeted:"), 0, 0, px(64), Qt::AlignRight);
    m_totalBudgeted = totalField(box, "totalBudgeted", px(52));
    m_totalBudgeted->move(px(CBudgetListBox::kRightEdges[0] - 52), 0);
    label(QStringLiteral("Remaining:"), 0, line + px(4), px(64), Qt::AlignRight);
    m_remaining = totalField(box, "remaining", px(52));
    m_remaining->move(px(CBudgetListBox::kRightEdges[0] - 52), line + px(4));
    m_averageTotal = totalField(box, "averageTotal", px(52));
    m_averageTotal->move(px(CBudgetListBox::kRightEdges[3] - 52), 0);
    // Created without text, as the wording depends on the averaging choices; computeBudgetTotals()
    // fills it in.
    m_averageLabel = label(QString(), px(CBudgetListBox::kRightEdges[3] - 70), line + px(4), px(70), Qt::AlignRight);
    m_averageLabel->setObjectName(QStringLiteral("averageLabel"));
    return box;
}

// Recomputes everything shown from the current records and m_params. It has to run after each
// change to either of them, or the fields and the printout keep the old sums.
void CBudgetSetupDlg::computeBudgetTotals()
{
    // Read from the database header on each call, so a changed option counts from the next
    // computation on.
    const bool ignoreOverexpensed = m_doc.files.header().ignore_overexpensed != 0;
    m_totals = m_setup.computeTotals(m_params, ignoreOverexpensed);
    const Formats& formats = m_doc.formats;
    const auto currency
        = [&formats](double value) { return QString::fromStdString(formats.formatAmount(value, true, true, false)); };
    m_totalBudgeted->setText(currency(m_totals.total_budgeted));
    m_remaining->setText(currency(m_totals.remaining));
    m_averageTotal->setText(currency(m_totals.average_total));
    m_averageLabel->setText(QString::fromStdString(m_params.totalLabel()));
    // The rows are painted from the account records, and a change in a record sends the list no
    // signal, so the repaint is requested here.
    m_list->viewport()->update();
}

// Budgets every listed account for one date. Nothing is changed until the date dialog is accepted
// and confirmBudgetDate() agrees.
void CBudgetSetupDlg::doBudget()
{
    // The selected row serves just as a test that there is something to budget; the run below
    // takes the whole list.
    if (!m_list->selectedAccount())
        return;
    CBudgetDateDlg dialog(m_setup, m_doc.formats, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const DateValue date = dialog.date();
    if (!m_setup.confirmBudgetDate(date))
        return;
    // Kept as text because undoBudget() hands it to defaultUndoText() for its suggestion. A later
    // run replaces it.
    m_lastBudgetDate = m_doc.formats.formatDate(date);
    m_setup.doBudget(date, m_list->accounts());
    computeBudgetTotals();
    m_close->setFocus();
}

// Passes the typed date text to BudgetSetup unparsed, so reading it is left to undoBudget() there.
void CBudgetSetupDlg::undoBudget()
{
    CBudgetUndoDlg dialog(QString::fromStdString(m_setup.defaultUndoText(m_lastBudgetDate)), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_setup.undoBudget(dialog.text().toStdString());
    // The callback is optional, so it is tested before the call.
    if (m_doc.reloadViews)
        m_doc.reloadViews();
    // The ledger and the other views are current now; so is this list.
    computeBudgetTotals();
}

// Edits the selected account's live record, the same one the list paints. A cancelled edit skips
// the recomputation.
void CBudgetSetupDlg::modify()
{
    AccountRecord* account = m_list->selectedAccount();
    if (!account)
        return;
    if (!CBudgetAmountDlg::editAccount(m_doc, *account, this))
        return;
    computeBudgetTotals();
}

// Lets the user change how averages are taken. A cancelled dialog leaves both m_params and the
// settings as they were.
void CBudgetSetupDlg::averageParameters()
{
    CBudgetAveParamsDlg dialog(m_params, this);
    connect(&dialog, &CBudgetAveParamsDlg::helpRequested, this, &CBudgetSetupDlg::helpRequested);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Must be assigned before the totals are computed, since computeBudgetTotals() reads m_params.
    // Writing the settings as well lets the next opening start with these choices.
    m_params = dialog.params();
    m_params.write(m_doc.settings);
    computeBudgetTotals();
    update();
}

// Shared by Print and Print Preview, so both give the same pages. It computes nothing itself but
// passes on m_totals as they stand.
bool CBudgetSetupDlg::print(QPrinter& printer)
{
    BudgetPrintSetup setup;
    setup.today = m_doc.formats.formatDate();
    setup.databasePath = m_doc.files.paths().transaction;
    return BudgetPrinter::print(printer, m_list->accounts(), m_totals, setup, m_doc.formats);
}

void CBudgetSetupDlg::printBudget()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A page range chosen here is honoured by the printout.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!print(printer))
        m_doc.ui.showMessage("Unable to print the budget.");
}

void CBudgetSetupDlg::printPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    // Qt emits paintRequested whenever the preview needs its pages again, for instance after a
    // change of page setup, so print() may run several times for one preview and must not change
    // the budget.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { print(*target); });
    dialog.exec();
}

void CBudgetSetupDlg::showHelp()
{
    emit helpRequested(211);
}

} // namespace kestrava
