#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace kestrava {

class CKvDoc;

/// "Select Account": the accounts in range in an editable list, and whether the list opens dropped
/// down next time ("Settings"/"DropGotoList").
class SelectAccountDialog final : public QDialog
{
    Q_OBJECT
public:
    SelectAccountDialog(CKvDoc& doc, const QString& preset, QWidget* parent = nullptr);

    QString accountName() const { return m_name; }
    QComboBox* combo() const { return m_combo; }
    QCheckBox* dropCheck() const { return m_drop; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKvDoc& m_doc;
    QComboBox* m_combo = nullptr;
    QCheckBox* m_drop = nullptr;
    QString m_name;
};

} // namespace kestrava
