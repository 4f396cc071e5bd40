#pragma once
// The demo run without a display: the real player, offscreen, opens the demo content file, plays
// it, moves the pointer onto a moving object and clicks it, and tells what the viewer saw.

#include <QString>
#include <QTextStream>

namespace zm::player {

class DemoTour {
public:
    DemoTour(QString contentFile, QString screenshot, QTextStream& out);
    // 0 when the tour saw the hover, the description and the click's action; 1 otherwise.
    int run();

private:
    QString contentFile_;
    QString screenshot_;
    QTextStream& out_;
};

}  // namespace zm::player
