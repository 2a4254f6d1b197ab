#pragma once

#include <QDialog>

class QCheckBox;

namespace kestrava {

/// "QFX File Type": offers to make the program the one that opens downloaded statements.
class CQfxFileTypeDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit CQfxFileTypeDlg(QWidget* parent = nullptr);
    bool doNotAskAgain() const;

private:
    QCheckBox* m_doNotAsk = nullptr;
};

} // namespace kestrava
