#pragma once

#include "app/QuickRange.h"
#include "core/DateValue.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;

namespace kestrava {

class CKvDoc;

/// "Change Date Range": two pickers that can be unchecked (earliest / latest) and the quick buttons,
/// each of which sets the range and closes the dialog as OK does.
class DateRangeDialog final : public QDialog
{
    Q_OBJECT
public:
    DateRangeDialog(CKvDoc& doc, QWidget* parent = nullptr);

    /// The range chosen (valid after the dialog was accepted).
    DateRange range() const { return m_range; }

    QCheckBox* fromCheck() const { return m_fromCheck; }
    QCheckBox* toCheck() const { return m_toCheck; }
    QDateEdit* fromEdit() const { return m_fromEdit; }
    QDateEdit* toEdit() const { return m_toEdit; }

    void accept() override;
    /// What a quick button does.
    void chooseQuick(QuickRange button);

private:
    QDateEdit* makePicker(DateValue value, DateValue fallback);

    CKvDoc& m_doc;
    DateRange m_range;
    QCheckBox* m_fromCheck = nullptr;
    QCheckBox* m_toCheck = nullptr;
    QDateEdit* m_fromEdit = nullptr;
    QDateEdit* m_toEdit = nullptr;
};

} // namespace kestrava
