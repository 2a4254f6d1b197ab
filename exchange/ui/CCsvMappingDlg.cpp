/*
 * Lets the user settle how a bank's CSV text is cut into columns and read as statement records,
 * starting from a detected mapping. showMapping copies the mapping into the controls once; from
 * then on a changed control runs refresh, which copies the controls back into m_mapping, splits
 * the text again if the separator changed, and rebuilds the preview and the status line.
 * m_updating mutes refresh while code, not the user, sets controls. m_problem holds the reason the
 * OK button is disabled. The caller reads the result through mapping().
 */
#include "CCsvMappingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace kestrava {

namespace {

    constexpr char kSeparators[] = { ',', ';', '\t', '|' };

    // The default branch names the vertical bar, so a separator added to kSeparators needs its own
    // case here or it shows under that name.
    QString separatorName(char c)
    {
        switch (c) {
        case ',':
            return "Comma ( , )";
        case ';':
            return "Semicolon ( ; )";
        case '\t':
            return "Tab";
        default:
            return "Vertical bar ( | )";
        }
    }

    QString text(const std::string& s)
    {
        return QString::fromStdString(s);
    }

} // namespace

// The order matters: build makes the widgets, fillColumnChoices gives the column boxes their
// entries, and showMapping can then select the proposed ones. Both fill steps mute refresh, so the
// last call is what first produces the preview, the status and the state of the OK button.
CCsvMappingDlg::CCsvMappingDlg(std::string fileText, CsvDetection detection, QWidget* parent)
    : QDialog(parent)
    , m_text(std::move(fileText))
    , m_mapping(std::move(detection.mapping))
    , m_rows(std::move(detection.rows))
    , m_orderUndecided(detection.dateOrderUndecided)
{
    setWindowTitle("Bank CSV Statement");
    build();
    fillColumnChoices();
    showMapping();
    refresh();
}

QComboBox* CCsvMappingDlg::columnBox(const char* name)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    return box;
}

void CCsvMappingDlg::build()
{
    m_separator = new QComboBox(this);
    m_separator->setObjectName("separator");
    for (const char c : kSeparators)
        m_separator->addItem(separatorName(c), QChar(c));
    m_skipBefore = new QSpinBox(this);
    m_skipBefore->setObjectName("skipBefore");
    m_skipBefore->setRange(0, 9999);
    m_hasHeader = new QCheckBox("The first line read is a header row", this);
    m_hasHeader->setObjectName("hasHeader");
    m_skipAfter = new QSpinBox(this);
    m_skipAfter->setObjectName("skipAfter");
    m_skipAfter->setRange(0, 9999);
    m_date = columnBox("dateColumn");
    m_dateOrder = new QComboBox(this);
    m_dateOrder->setObjectName("dateOrder");
    for (const CsvDateOrder o : { CsvDateOrder::DayMonthYear, CsvDateOrder::MonthDayYear, CsvDateOrder::YearMonthDay })
        m_dateOrder->addItem(text(csvDateOrderName(o)), int(o));
    m_decimal = new QComboBox(this);
    m_decimal->setObjectName("decimalMark");
    m_decimal->addItem("Point ( 1,234.56 )", QChar('.'));
    m_decimal->addItem("Comma ( 1.234,56 )", QChar(','));
    m_amountKind = new QComboBox(this);
    m_amountKind->setObjectName("amountKind");
    // This order must match the values of CsvMapping::AmountKind: showMapping and takeControls
    // cast between the enum and the item index, with no item data in between.
    m_amountKind->addItems({ "One signed amount", "Debit and credit columns", "Amount and indicator" });
    m_amount = columnBox("amountColumn");
    m_debit = columnBox("debitColumn");
    m_credit = columnBox("creditColumn");
    m_indicator = columnBox("indicatorColumn");
    m_debitValues = new QLineEdit(this);
    m_debitValues->setObjectName("debitValues");
    m_debitValues->setToolTip("The indicator's values that mean money out, separated by commas");
    m_description = new QListWidget(this);
    m_description->setObjectName("descriptionColumns");
    m_description->setMaximumHeight(90);
    m_reference = columnBox("referenceColumn");
    m_check = columnBox("checkColumn");
    m_balance = columnBox("balanceColumn");
    m_name = new QLineEdit(this);
    m_name->setObjectName("profileName");
    m_name->setMaxLength(60);
    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName("preview");
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();

    // Connected after these boxes got their items: adding the first item changes the current
    // index, and refresh would then run while later widgets are still null.
    for (QComboBox* box : { m_separator, m_dateOrder, m_decimal, m_amountKind })
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // activated fires on a user's pick even when the same entry is chosen again, which
    // currentIndexChanged does not. So confirming the proposed order is enough to clear
    // m_orderUndecided. A pick that does change the order runs refresh twice, and the second run
    // drops the date order message.
    connect(m_dateOrder, &QComboBox::activated, this, [this] {
        m_orderUndecided = false;
        refresh();
    });
    for (QSpinBox* spin : { m_skipBefore, m_skipAfter })
        connect(spin, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(m_hasHeader, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(m_debitValues, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_description, &QListWidget::itemChanged, this, [this] { refresh(); });

    auto* file = new QFormLayout;
    file->addRow("&Separator:", m_separator);
    file->addRow("&Lines before the header:", m_skipBefore);
    file->addRow("", m_hasHeader);
    file->addRow("Rows of totals at the &end:", m_skipAfter);
    file->addRow("&Date column:", m_date);
    file->addRow("Date &order:", m_dateOrder);
    file->addRow("Decimal &mark:", m_decimal);
    auto* money = new QFormLayout;
    money->addRow("Amo&unts:", m_amountKind);
    money->addRow("&Amount column:", m_amount);
    money->addRow("De&bit column:", m_debit);
    money->addRow("C&redit column:", m_credit);
    money->addRow("&Indicator column:", m_indicator);
    money->addRow("Indicator's debit &values:", m_debitValues);
    auto* texts = new QFormLayout;
    texts->addRow("Descri&ption (joined):", m_description);
    texts->addRow("Re&ference column:", m_reference);
    texts->addRow("C&heck number column:", m_check);
    texts->addRow("Running &balance column:", m_balance);
    auto* columns = new QHBoxLayout;
    columns->addLayout(file);
    columns->addLayout(money);
    columns->addLayout(texts);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton("Save and &Import", QDialogButtonBox::AcceptRole);
    m_ok->setObjectName("okButton");
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancelButton");
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* name = new QFormLayout;
    name->addRow("Save the mapping &as:", m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_status);
    layout->addLayout(name);
    layout->addWidget(buttons);
    resize(1100, 640);
}

// Offers as many columns as the widest of the header and the first 50 rows after it: a header with
// 6 fields and a row with 8 give 8 choices. Runs again when the separator, the skipped lines or
// the header setting changes, since names and width depend on them.
void CCsvMappingDlg::fillColumnChoices()
{
    const CsvLayout layout = csvLayout(m_rows, m_mapping);
    std::size_t width = layout.header ? layout.header->fields.size() : 0;
    for (std::size_t r = layout.first; r < layout.end && r < layout.first + 50; ++r)
        width = std::max(width, m_rows[r].fields.size());
    // clear and addItem change the current index; unmuted, refresh would run and takeControls
    // would store half-built choices in m_mapping.
    m_updating = true;
    for (QComboBox* box : { m_date, m_amount, m_debit, m_credit, m_indicator, m_reference, m_check, m_balance }) {
        // The choice is kept by column number, not by name, and has to be read before clear. If
        // column 7 was chosen and the new width is 5, setColumn finds no such entry and the box
        // falls back to "(none)".
        const int keep = columnOf(box);
        box->clear();
        box->addItem("(none)", -1);
        for (std::size_t c = 0; c < width; ++c)
            box->addItem(QString::number(c + 1) + ": " + text(csvColumnName(layout, int(c))), int(c));
        setColumn(box, keep);
    }
    m_description->clear();
    for (std::size_t c = 0; c < width; ++c) {
        auto* item = new QListWidgetItem(QString::number(c + 1) + ": " + text(csvColumnName(layout, int(c))));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, int(c));
        m_description->addItem(item);
    }
    m_updating = false;
}

// A box without a current entry, as before its first fill, gives -1, the same value as the data of
// "(none)".
int CCsvMappingDlg::columnOf(const QComboBox* box)
{
    return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

// A column that is not among the choices selects index 0, where fillColumnChoices puts "(none)".
void CCsvMappingDlg::setColumn(QComboBox* box, int column)
{
    const int at = box->findData(column);
    box->setCurrentIndex(at < 0 ? 0 : at);
}

// The reverse of takeControls, run with refresh muted: otherwise the first changed control would
// make refresh overwrite the rest of m_mapping from controls not yet set.
void CCsvMappingDlg::showMapping()
{
    m_updating = true;
    m_separator->setCurrentIndex(m_separator->findData(QChar(m_mapping.separator)));
    m_skipBefore->setValue(m_mapping.skipBefore);
    m_hasHeader->setChecked(m_mapping.hasHeader);
    m_skipAfter->setValue(m_mapping.skipAfter);
    setColumn(m_date, m_mapping.dateColumn);
    m_dateOrder->setCurrentIndex(m_dateOrder->findData(int(m_mapping.dateOrder)));
    m_decimal->setCurrentIndex(m_mapping.decimalMark == ',' ? 1 : 0);
    m_amountKind->setCurrentIndex(int(m_mapping.amountKind));
    setColumn(m_amount, m_mapping.amountColumn);
    setColumn(m_debit, m_mapping.debitColumn);
    setColumn(m_credit, m_mapping.creditColumn);
    setColumn(m_indicator, m_mapping.indicatorColumn);
    QStringList values;
    for (const std::string& v : m_mapping.debitValues)
        values << text(v);
    m_debitValues->setText(values.join(','));
    for (int i = 0; i < m_description->count(); ++i) {
        QListWidgetItem* item = m_description->item(i);
        const int c = item->data(Qt::UserRole).toInt();
        const bool chosen = std::find(m_mapping.descriptionColumns.begin(), m_mapping.descriptionColumns.end(), c)
            != m_mapping.descriptionColumns.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    setColumn(m_reference, m_mapping.referenceColumn);
    setColumn(m_check, m_mapping.checkColumn);
    setColumn(m_balance, m_mapping.balanceColumn);
    m_name->setText(text(m_mapping.name));
    m_updating = false;
}

// Disabled controls are copied too, so a column chosen for another amount kind stays in the
// mapping. Column numbers are zero-based, with -1 for none.
void CCsvMappingDlg::takeControls()
{
    m_mapping.separator = m_separator->currentData().toChar().toLatin1();
    m_mapping.skipBefore = m_skipBefore->value();
    m_mapping.hasHeader = m_hasHeader->isChecked();
    m_mapping.skipAfter = m_skipAfter->value();
    m_mapping.dateColumn = columnOf(m_date);
    m_mapping.dateOrder = static_cast<CsvDateOrder>(m_dateOrder->currentData().toInt());
    m_mapping.decimalMark = m_decimal->currentData().toChar().toLatin1();
    m_mapping.amountKind = static_cast<CsvMapping::AmountKind>(m_amountKind->currentIndex());
    m_mapping.amountColumn = columnOf(m_amount);
    m_mapping.debitColumn = columnOf(m_debit);
    m_mapping.creditColumn = columnOf(m_credit);
    m_mapping.indicatorColumn = columnOf(m_indicator);
    m_mapping.debitValues.clear();
    // The text is split at commas and each part trimmed: "D, DR" becomes the two values "D" and
    // "DR".
    for (const QString& v : m_debitValues->text().split(','))
        m_mapping.debitValues.push_back(v.trimmed().toStdString());
    // The list runs in file order, so checking the third column before the first still stores the
    // first one first.
    m_mapping.descriptionColumns.clear();
    for (int i = 0; i < m_description->count(); ++i)
        if (m_description->item(i)->checkState() == Qt::Checked)
            m_mapping.descriptionColumns.push_back(m_description->item(i)->data(Qt::UserRole).toInt());
    m_mapping.referenceColumn = columnOf(m_reference);
    m_mapping.checkColumn = columnOf(m_check);
    m_mapping.balanceColumn = columnOf(m_balance);
    m_mapping.name = m_name->text().trimmed().toStdString();
}

// Brings everything derived from the controls up to date. The steps build on each other: controls
// to mapping, mapping to rows and column choices, then layout, statement, preview and status. The
// old separator, skip count and header flag must be saved before takeControls overwrites them.
void CCsvMappingDlg::refresh()
{
    if (m_updating)
        return;
    const char separator = m_mapping.separator;
    const int skip = m_mapping.skipBefore;
    const bool header = m_mapping.hasHeader;
    takeControls();
    // The separator decides how the text is cut into fields, so a new one means reading the rows
    // again from m_text. Skipped lines and the header setting are applied to the existing rows by
    // csvLayout.
    if (separator != m_mapping.separator)
        m_rows = csvRowsFor(m_text, m_mapping);
    if (separator != m_mapping.separator || skip != m_mapping.skipBefore || header != m_mapping.hasHeader)
        fillColumnChoices();
    const CsvLayout layout = csvLayout(m_rows, m_mapping);
    m_mapping.fingerprint = layout.header ? csvHeaderFingerprint(layout.header->fields) : std::string();

    m_debit->setEnabled(m_mapping.amountKind == CsvMapping::AmountKind::DebitCredit);
    m_credit->setEnabled(m_mapping.amountKind == CsvMapping::AmountKind::DebitCredit);
    m_amount->setEnabled(m_mapping.amountKind != CsvMapping::AmountKind::DebitCredit);
    m_indicator->setEnabled(m_mapping.amountKind == CsvMapping::AmountKind::Indicator);
    m_debitValues->setEnabled(m_mapping.amountKind == CsvMapping::AmountKind::Indicator);

    // The first obstacle wins: a problem in the mapping itself, then an undecided date order, then
    // a missing name. In the first case the statement stays empty, so the preview shows the file's
    // own fields without dates and amounts. The other two leave the preview filled.
    m_problem = text(m_mapping.problem());
    CsvStatement statement;
    if (m_problem.isEmpty())
        statement = csvStatement(m_rows, m_mapping, m_mapping.name);
    fillPreview(statement, layout);
    QString status;
    if (m_problem.isEmpty() && m_orderUndecided)
        m_problem = "The dates read both as day/month and as month/day: choose the date order.";
    if (m_problem.isEmpty() && m_mapping.name.empty())
        m_problem = "Name the mapping to save it for the next file from this bank.";
    // Rows that do not read and a balance problem are added to the status but leave OK enabled;
    // m_problem alone decides that.
    status = m_problem.isEmpty() ? QString("%1 records read.").arg(statement.records.size()) : m_problem;
    if (!statement.problems.empty())
        status += QString("\n%1 row(s) do not read, the first: %2")
                      .arg(statement.problems.size())
                      .arg(text(statement.problems.front()));
    if (!statement.balanceProblem.empty())
        status += "\n" + text(statement.balanceProblem);
    m_status->setText(status);
    m_ok->setEnabled(m_problem.isEmpty());
}

QString CCsvMappingDlg::problem() const
{
    return m_problem;
}

// Joins three sources by line number: the raw rows, the records that were read, and the messages
// for rows that were not. The first four table columns hold the result and the file's fields
// follow, so field 0 lands in table column 4.
void CCsvMappingDlg::fillPreview(const CsvStatement& statement, const CsvLayout& layout)
{
    std::map<int, std::size_t> recordAt;
    for (std::size_t i = 0; i < statement.recordLines.size(); ++i)
        recordAt[statement.recordLines[i]] = i;
    std::map<int, std::string> problemAt;
    for (const std::string& p : statement.problems) {
        const int line = std::atoi(p.c_str() + 5); // "Line N, ..."
        // emplace keeps the first message if a line has several.
        problemAt.emplace(line, p);
    }
    // Rows can differ in length; the width is the longest among the rows shown, so each field set
    // below has a column.
    std::size_t width = 0;
    for (std::size_t r = layout.first; r < layout.end && r < layout.first + kPreviewRows; ++r)
        width = std::max(width, m_rows[r].fields.size());
    QStringList labels { "Line", "Date", "Amount", "Description" };
    for (std::size_t c = 0; c < width; ++c)
        labels << text(csvColumnName(layout, int(c)));
    m_preview->clear();
    m_preview->setColumnCount(labels.size());
    m_preview->setHorizontalHeaderLabels(labels);
    const std::size_t shown = std::min<std::size_t>(kPreviewRows, layout.end - layout.first);
    m_preview->setRowCount(int(shown));
    for (std::size_t i = 0; i < shown; ++i) {
        const CsvRow& row = m_rows[layout.first + i];
        const auto set = [&](int column, const QString& value) {
            m_preview->setItem(int(i), column, new QTableWidgetItem(value));
        };
        set(0, QString::number(row.line));
        if (const auto found = recordAt.find(row.line); found != recordAt.end()) {
            // dt_posted starts with year, month and day as digits: 20240315 is shown as
            // 2024-03-15.
            const StatementTransaction& t = statement.records[found->second];
            set(1, text(t.dt_posted.substr(0, 4) + "-" + t.dt_posted.substr(4, 2) + "-" + t.dt_posted.substr(6, 2)));
            set(2, text(t.trn_amt));
            set(3, text(t.payee_name));
        } else if (const auto bad = problemAt.find(row.line); bad != problemAt.end()) {
            set(1, "does not read");
            set(3, text(bad->second));
        }
        for (std::size_t c = 0; c < row.fields.size(); ++c)
            set(int(c) + 4, text(row.fields[c]));
    }
    m_preview->resizeColumnsToContents();
}

} // namespace kestrava
