#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace kestrava {

/// "Import Banking Statement": a statement file chosen by path or with Browse; Import hands the
/// path to the statement import and closes, whatever the outcome.
class CImportStatementDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 410;
    using Importer = std::function<void(const QString& path)>;

    CImportStatementDlg(Importer importer, QWidget* parent = nullptr);

    QString path() const;
    /// The file dialog of Browse; tests replace it.
    void setFileChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }

signals:
    void helpRequested(int topic);

private:
    void browse();

    Importer m_importer;
    std::function<QString()> m_chooser;
    QLineEdit* m_path = nullptr;
};

} // namespace kestrava
