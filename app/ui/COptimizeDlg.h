#pragma once

#include <QDialog>

class QPushButton;

namespace kestrava {

class CKvDoc;

/// "Optimize": explains the rewrite and runs it on the open database.
class COptimizeDlg final : public QDialog
{
    Q_OBJECT
public:
    // No page of its own: the contents.
    static constexpr int kHelpTopic = 0;

    COptimizeDlg(CKvDoc& doc, QWidget* parent = nullptr);
    /// Whether the rewrite ran and succeeded.
    bool optimized() const { return m_optimized; }

signals:
    void helpRequested(int topic);

private:
    void optimize();

    CKvDoc& m_doc;
    QPushButton* m_optimize = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_optimized = false;
};

} // namespace kestrava
