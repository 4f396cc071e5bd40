#pragma once
// "About Zelmarin Player": a logo that pans round the rim of a small viewport, one pixel per
// 100 ms tick, while the pointer is over it; the fixed text and "&OK".

#include <QDialog>
#include <QPoint>

class QLabel;
class QTimer;

namespace zm::player {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // One tick: the step changes only at the four corners of the logo's range (dx, dy <= 0).
    static QPoint nextStep(QPoint position, QPoint step, int dx, int dy);
    void tick();
    QPoint logoPosition() const;
    QTimer* timer() const { return timer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* viewport_ = nullptr;
    QLabel* logo_ = nullptr;
    QTimer* timer_ = nullptr;
    QPoint step_;
};

}  // namespace zm::player
