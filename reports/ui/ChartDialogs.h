#pragma once

#include "reports/ChartFavorites.h"
#include "reports/ChartParameters.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kestrava {

class Formats;
class UserInterface;
struct Database;

/// What the graphs window's dialogs work with.
struct ChartDialogContext
{
    Database& db;
    const Formats& formats;
    UserInterface& ui;
    ChartFavorites& favorites;
    std::int64_t now;
    /// The favourite chosen in the window's bar; the title dialog proposes it.
    std::string selectedFavorite;
};

/// "Chart Parameters": rows, columns, account, expense type, dates, chart type and legend, with
/// the rules that keep them consistent and the checks of OK.
class CChartParamsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 166;

    CChartParamsDlg(ChartDialogContext context, const ChartParameters& parameters, QWidget* parent = nullptr);

    /// The chosen settings, with the dates as the pickers show them (texts; the values are unset).
    ChartParameters parameters() const;

    void accept() override;

signals:
    void helpRequested(int topic);

private:
    void fillDates(int choice);
    void columnsChanged();
    void setExpenseType();
    void pickerChanged();
    /// The checks of OK; the settings as chosen when they pass.
    bool check(ChartParameters& chosen);
    void addToFavorites();
    void manageFavorites();
    char accountType() const;

    ChartDialogContext m_context;
    ChartParameters m_result;
    QComboBox* m_columns = nullptr;
    QComboBox* m_rows = nullptr;
    QComboBox* m_account = nullptr;
    QRadioButton* m_budgeted = nullptr;
    QRadioButton* m_spent = nullptr;
    QComboBox* m_dates = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_legend = nullptr;
};

/// "Chart Title": the name a favourite is saved under.
class CChartTitleDlg : public QDialog
{
    Q_OBJECT

public:
    CChartTitleDlg(const QString& title, QWidget* parent = nullptr);
    QString title() const;

private:
    QLineEdit* m_edit = nullptr;
};

/// "Chart Favorites": reorders, deletes and resets the favourites.
class CChartFavListDlg : public QDialog
{
    Q_OBJECT

public:
    CChartFavListDlg(ChartFavorites& favorites, UserInterface& ui, QWidget* parent = nullptr);

private:
    void fill(int selectedRow);
    int selectedEntry() const;

    ChartFavorites& m_favorites;
    UserInterface& m_ui;
    QListWidget* m_list = nullptr;
};

} // namespace kestrava
