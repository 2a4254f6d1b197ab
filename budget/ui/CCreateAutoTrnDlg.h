#pragma once

#include <QDialog>

class QCheckBox;

namespace kestrava {

/// "Create Auto Transactions": asks before the due scheduled transactions are created, and whether
/// each one should be confirmed.
class CCreateAutoTrnDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CCreateAutoTrnDlg(QWidget* parent = nullptr);
    bool confirmEach() const;

private:
    QCheckBox* m_confirmEach = nullptr;
};

} // namespace kestrava
