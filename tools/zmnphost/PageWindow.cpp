/*
 * Builds a main window whose scroll area holds one page widget with a top-left aligned vertical
 * layout. Each plug-in window is appended to that layout at a fixed size, and fitToPage sizes the
 * window from the layout's hint.
 */
#include "tools/zmnphost/PageWindow.h"

#include "platform/ui/WindowHandles.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace zm::nphost {

PageWindow::PageWindow(QWidget* parent) : QMainWindow(parent)
{
    scroll_ = new QScrollArea(this);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page"));
    layout_ = new QVBoxLayout(page_);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(page_);
    // The page widget grows with the viewport, while the fixed-size children keep their own sizes.
    scroll_->setWidgetResizable(true);
    setCentralWidget(scroll_);
    // Creates the status bar now, so it exists before the first status text.
    statusBar();
}

QWidget* PageWindow::addPluginWindow(QSize size)
{
    auto* window = new QWidget(page_);
    // Numbered from the layout's count, so the first is "plugin1".
    window->setObjectName(QStringLiteral("plugin%1").arg(layout_->count() + 1));
    window->setFixedSize(size);
    layout_->addWidget(window);
    WindowHandles::registerWidget(window);
    return window;
}

void PageWindow::fitToPage(QSize largest)
{
    const int frame = 2 * scroll_->frameWidth();
    const QSize content = layout_->sizeHint() + QSize(frame, frame);
    // Adds the frame on both sides and the status bar height, then clamps to at least 240 by 120
    // and at most `largest`.
    resize(content.grownBy({0, 0, 0, statusBar()->sizeHint().height()}).expandedTo(QSize(240, 120)).boundedTo(largest));
}

void PageWindow::showStatus(const QString& text) { statusBar()->showMessage(text); }

QString PageWindow::statusText() const { return statusBar()->currentMessage(); }

void PageWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose_) onClose_();
}

}  // namespace zm::nphost
