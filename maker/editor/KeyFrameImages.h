#pragma once
// The editing window's key-frame image list: the small pictures of the key-frame rows,
// image 3 a key frame and image 4 an end frame, 16 x 16 on a transparent ground.

#include <QPixmap>

namespace zm::maker {

class KeyFrameImages {
public:
    static constexpr int KeyFrame = 3;
    static constexpr int EndFrame = 4;
    // The picture of `index`; a null picture for an index the list does not hold.
    static QPixmap image(int index);
};

}  // namespace zm::maker
