/*
 * Builds the splash window from a 400 by 240 picture drawn in code (the title centred in white on
 * dark blue). The picture sits in a label at a 2-pixel inset inside a panel widget that is created
 * from a registered class name. The window is fixed to the panel's size. If the created object
 * offers no widget, a plain QWidget takes the panel's place.
 */
#include "maker/shell/SplashWindow.h"

#include "interfaces/Zel3D.h"
#include "maker/shell/MakerTexts.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/ControlWidget.h"

#include <QLabel>
#include <QPainter>

namespace zm::maker {

namespace {

QPixmap splashPicture()
{
    QPixmap picture(400, 240);
    picture.fill(QColor(0, 48, 96));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(16);
    p.setFont(f);
    p.drawText(picture.rect(), Qt::AlignCenter, kAppTitle);
    return picture;
}

}  // namespace

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    const QPixmap picture = splashPicture();
    // A failed creation is not treated as an error: the error info it leaves is cleared, and the
    // fallback below supplies a plain widget.
    panel_ = ClassRegistry::create<IUnknown>(QString::fromLatin1(kZelPanelProgId));
    clearErrorInfo();
    const auto control = panel_.query<IControlWidget>();
    QWidget* panel = control && control->widget() ? control->widget() : new QWidget;
    panel->setParent(this);
    auto* label = new QLabel(panel);
    label->setPixmap(picture);
    label->setGeometry(2, 2, picture.width(), picture.height());
    // For the 400 by 240 picture this gives a 404 by 244 panel, and the window is fixed to that
    // size.
    const QSize size = panelSize(picture.size());
    panel->setGeometry(0, 0, size.width(), size.height());
    setFixedSize(size);
}

}  // namespace zm::maker
