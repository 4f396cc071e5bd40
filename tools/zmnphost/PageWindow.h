#pragma once
// The host's window for one page: the page's embedded windows in page order, each at the size
// its element asks for, and a status bar for the plug-ins' status texts.

#include <QMainWindow>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace zm::nphost {

class PageWindow : public QMainWindow {
public:
    explicit PageWindow(QWidget* parent = nullptr);

    // A window of its own for the next embedded element, registered with the window handles.
    QWidget* addPluginWindow(QSize size);
    // Sizes the window to show every embedded window whole, within `largest`.
    void fitToPage(QSize largest);
    void showStatus(const QString& text);
    QString statusText() const;
    // Runs when the user (or the program) closes the window.
    void onClose(std::function<void()> handler) { onClose_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::function<void()> onClose_;
};

}  // namespace zm::nphost
