#pragma once
// The File Information dialog: the facts of the active window's video and its document's video
// URL, which OK writes back.

#include "maker/shell/DocumentWindow.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace zm::maker {

struct InfoRow {
    QString attribute;
    QString value;
    bool operator==(const InfoRow&) const = default;
};
// The rows for a video; the file size is empty when the file cannot be found.
std::vector<InfoRow> videoInfoRows(const VideoFacts& facts);

class VideoInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit VideoInfoDialog(DocumentWindow* window, QWidget* parent = nullptr);

    void ReadProperties();
    void SaveProperties();

    QLabel* lblInfo = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* lblURL = nullptr;
    QLineEdit* txtURL = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<DocumentWindow> window_;
};

}  // namespace zm::maker
