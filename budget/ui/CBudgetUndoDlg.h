#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrava {

/// "Remove Budget Transactions": the day whose budget transactions go, as text.
class CBudgetUndoDlg final : public QDialog
{
    Q_OBJECT

public:
    CBudgetUndoDlg(const QString& startText, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;

private:
    QLineEdit* m_field;
};

} // namespace kestrava
