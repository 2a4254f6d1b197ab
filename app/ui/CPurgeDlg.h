#pragma once

#include "core/ui/TypedDateEdit.h"

#include <QDialog>

class QPushButton;

namespace kestrava {

class CKvDoc;

/// "Purge Transactions": the day before which transactions move into yearly history databases.
class CPurgeDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 217;

    CPurgeDlg(CKvDoc& doc, QWidget* parent = nullptr);

    TypedDateEdit* dateEdit() const { return m_date; }
    /// Whether the purge ran and succeeded.
    bool purged() const { return m_purged; }

signals:
    void helpRequested(int topic);

private:
    void purge();

    CKvDoc& m_doc;
    TypedDateEdit* m_date = nullptr;
    QPushButton* m_purge = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    bool m_purged = false;
};

} // namespace kestrava
