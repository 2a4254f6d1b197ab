#pragma once

#include "app/CommandHandler.h"
#include "app/FontSetting.h"
#include "core/Hint.h"
#include "reports/ChartFavorites.h"
#include "reports/ChartParameters.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace kestrava {

class CChartView;
class CKvDoc;

/// The graphs window's inside: a bar with "Set Parameters", the favourites and the chart type over
/// the chart. The chart is computed only when the user asks (the parameters dialog, a favourite, a
/// chart link of the account book) and is drawn again, not computed, on other changes.
class CChartFrame : public QWidget, public ViewObserver, public CommandHandler
{
    Q_OBJECT

public:
    using ToFont = std::function<QFont(const FontSetting&)>;
    using FromFont = std::function<FontSetting(const QFont&, const FontSetting&)>;

    explicit CChartFrame(CKvDoc& doc, QWidget* parent = nullptr);
    ~CChartFrame() override;

    /// How the settings' fonts become the window system's and back.
    void setFontConversion(ToFont toFont, FromFont fromFont);
    /// Reads the graph font ("GraphFont"); a stored one goes to the chart.
    void initialUpdate();

    CChartView* view() const { return m_view; }
    QPushButton* setParametersButton() const { return m_setParameters; }
    QComboBox* favoritesList() const { return m_favoritesList; }
    QComboBox* chartTypeList() const { return m_typeList; }
    const ChartParameters& parameters() const { return m_params; }

    /// A chart of one account for the summary pane's links: "BudgetVsActual" or "SubCatChart".
    void showAccountChart(int accountNo, const std::string& command);

    void updateViews(const CKvHint& hint) override;

    // CommandHandler: "Graph &Font..."; File > Print prints the chart.
    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;
    PrintableView* printable() override;

signals:
    /// A double click in the chart: the account book comes to the front.
    void activateAccountBook();
    void helpRequested(int topic);

private:
    ChartFavorites favorites();
    void setParameters();
    void applyFavorite(int index);
    void chooseType(int index);
    void chooseGraphFont();
    void compute(const std::string& favoriteTitle);
    void fillFavorites();
    void showChartType();

    CKvDoc& m_doc;
    ChartParameters m_params;
    FontSetting m_graphFont;
    ToFont m_toFont;
    FromFont m_fromFont;
    CChartView* m_view = nullptr;
    QPushButton* m_setParameters = nullptr;
    QComboBox* m_favoritesList = nullptr;
    QComboBox* m_typeList = nullptr;
    bool m_computing = false;
};

} // namespace kestrava
