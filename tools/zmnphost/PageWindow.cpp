#include "tools/zmnphost/PageWindow.h"

#include "platform/ui/WindowHandles.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace zm::nphost {

PageWindow::PageWindow(QWidget* parent) : QMainWindow(parent)
{
    auto* scroll = new QScrollArea(this);
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page"));
    layout_ = new QVBoxLayout(page_);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(page_);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    statusBar();
}

QWidget* PageWindow::addPluginWindow(QSize size)
{
    auto* window = new QWidget(page_);
    window->setObjectName(QStringLiteral("plugin%1").arg(layout_->count() + 1));
    window->setFixedSize(size);
    layout_->addWidget(window);
    WindowHandles::registerWidget(window);
    return window;
}

void PageWindow::showStatus(const QString& text) { statusBar()->showMessage(text); }

QString PageWindow::statusText() const { return statusBar()->currentMessage(); }

void PageWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose_) onClose_();
}

}  // namespace zm::nphost
