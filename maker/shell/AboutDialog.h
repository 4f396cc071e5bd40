#pragma once
// The About dialog: the program's title and version, and a button that starts the system
// information program named in the key store, directly (never through a shell).

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

namespace zm::maker {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // The program the key store names, or nothing.
    static std::optional<QString> sysInfoPath();
    // Starts it; "System Information Is Unavailable At This Time" when there is none or it fails.
    void StartSysInfo();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

}  // namespace zm::maker
