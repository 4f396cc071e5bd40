#pragma once
// The player's own pictures: a logo drawn as a gradient with a caption.

#include <QColor>
#include <QImage>
#include <QString>

namespace zm::player {

class PlayerArtwork {
public:
    static QImage logo(QSize size, const QString& caption, QColor endColour, int pixelSize);
};

}  // namespace zm::player
