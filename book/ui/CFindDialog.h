#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrava {

/// Find Transaction: one line of search text, preset with the last one and selected.
class CFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CFindDialog(const QString& text, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    QString text() const;

private:
    QLineEdit* m_edit;
};

} // namespace kestrava
