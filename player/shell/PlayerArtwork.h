#pragma once
// The player's own pictures: a logo drawn as a gradient with a caption, and a globe for links.

#include <QColor>
#include <QImage>
#include <QString>

namespace zm::player {

class PlayerArtwork {
public:
    static QImage logo(QSize size, const QString& caption, QColor endColour, int pixelSize);
    // A globe of `side` pixels on a transparent ground: a blue disc with a meridian and parallels.
    static QImage globe(int side);
};

}  // namespace zm::player
