#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace kestrava {

class CKvDoc;

/// "Merge Transactions": the first year whose history database moves back into the active one.
class CMergeDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 219;

    CMergeDlg(CKvDoc& doc, QWidget* parent = nullptr);

    QSpinBox* yearEdit() const { return m_year; }
    /// Whether the merge ran and succeeded.
    bool merged() const { return m_merged; }

signals:
    void helpRequested(int topic);

private:
    void merge();

    CKvDoc& m_doc;
    QSpinBox* m_year = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    bool m_merged = false;
};

} // namespace kestrava
