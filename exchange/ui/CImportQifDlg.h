#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestrava {

class QifImport;

/// "Import QIF file": the file, the date format of its dates and whether transfers listed under both
/// accounts are stored once. "&Import" runs the import; the dialog closes when it succeeds.
class CImportQifDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 246;
    CImportQifDlg(QifImport& import, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return m_file; }
    QCheckBox* duplicatesCheck() const { return m_duplicates; }
    QComboBox* dateFormatCombo() const { return m_format; }

    /// Cancel, Escape and the close button: while the import runs, they stop it; the dialog then closes.
    void reject() override;

signals:
    void helpRequested(int topic);

private:
    void browse();
    void runImport();

    QifImport& m_import;
    QLineEdit* m_file = nullptr;
    QCheckBox* m_duplicates = nullptr;
    QComboBox* m_format = nullptr;
    bool m_running = false;
};

} // namespace kestrava
