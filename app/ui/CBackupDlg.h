#pragma once

#include <QDialog>

class QLineEdit;

namespace kestrava {

class FileSystem;
class UserInterface;

/// "Backup Budget Files": the path of the backup, checked before the dialog closes.
class CBackupDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 0;

    CBackupDlg(UserInterface& ui, FileSystem& fileSystem, const QString& proposedPath, QWidget* parent = nullptr);
    /// The checked path ending in ".trn" (after OK).
    const std::string& path() const { return m_path; }
    QLineEdit* pathEdit() const { return m_edit; }

signals:
    void helpRequested(int topic);

private:
    void browse();
    void check();

    UserInterface& m_ui;
    FileSystem& m_fileSystem;
    QLineEdit* m_edit = nullptr;
    std::string m_path;
};

} // namespace kestrava
