// The tool bar's deferred standard icons draw as the style's own, in each mode and size.

#include "player/shell/DeferredStyleIcon.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace zm::player;

// Each icon is drawn in three modes at three square sides and compared image to image with the
// style's own icon, so a difference in any mode or size fails and names the icon, mode and side.
TEST(DeferredStyleIconTest, DrawsAsTheStylesIconInEveryModeAndSize)
{
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogOpenButton, QStyle::SP_MediaSkipBackward, QStyle::SP_ArrowBack,
                                            QStyle::SP_TitleBarNormalButton, QStyle::SP_FileDialogNewFolder, QStyle::SP_MediaPause};
    for (const QStyle::StandardPixmap which : icons) {
        const QIcon deferred = DeferredStyleIcon::icon(which);
        const QIcon style = QApplication::style()->standardIcon(which);
        EXPECT_FALSE(deferred.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            for (const int side : {16, 24, 32}) {
                EXPECT_EQ(deferred.pixmap(QSize(side, side), mode).toImage(), style.pixmap(QSize(side, side), mode).toImage())
                    << which << " mode " << mode << " size " << side;
            }
        }
        // Matching pixels are not enough: the list of sizes and the size chosen for a 24 square
        // must agree too, so layouts built on either icon come out the same.
        EXPECT_EQ(deferred.availableSizes(), style.availableSizes()) << which;
        EXPECT_EQ(deferred.actualSize(QSize(24, 24)), style.actualSize(QSize(24, 24))) << which;
    }
}
