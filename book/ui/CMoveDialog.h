#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;

namespace kestrava {

/// Move Transaction: the target account from a drop-down combo of the account names. OK closes only
/// when the check accepts the text.
class CMoveDialog : public QDialog
{
    Q_OBJECT

public:
    CMoveDialog(const std::vector<std::string>& names, std::function<bool(const std::string&)> accept,
                QWidget* parent = nullptr);
    QComboBox* combo() const { return m_combo; }
    std::string accountName() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_combo;
    std::function<bool(const std::string&)> m_accept;
};

} // namespace kestrava
