#pragma once

#include <QDialog>

namespace kestrava {

class CKvDoc;

/// "Data Base Statistics": the seven figures of the open database.
class CStatisticsDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit CStatisticsDlg(CKvDoc& doc, QWidget* parent = nullptr);
};

} // namespace kestrava
