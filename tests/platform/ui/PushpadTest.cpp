/*
 * Tests a push button with push and toggle styles and the automation wrapper around it. Clicks and
 * the checked state they report are checked, along with a face whose mask colour can turn
 * transparent. Properties are reached by identifier, by name in either case, or by a by-reference
 * put that loads picture bytes. A wrapper whose button was deleted must read as released and
 * disabled and give a null widget.
 */
#include "platform/ui/PushpadControl.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zm;

namespace {

TEST(Pushpad, ToggleStyleStaysCheckedUntilTheNextClickAndReportsTheNewState)
{
    Pushpad button;
    button.setStyle(Pushpad::Style::Toggle);
    std::vector<bool> seen;
    // The slot reads isChecked inside the signal, so the vector records the state after each click
    // has toggled it: first true, then false.
    QObject::connect(&button, &Pushpad::pushpadClicked, [&] { seen.push_back(button.isChecked()); });
    button.click();
    button.click();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Pushpad, PushStyleSpringsBackAndDisabledButtonsRaiseNoClick)
{
    Pushpad button;
    QSignalSpy clicks(&button, &Pushpad::pushpadClicked);
    button.click();
    EXPECT_FALSE(button.isChecked());
    button.setEnabled(false);
    button.click();
    // The disabled click raised no signal, so only the first one counts.
    EXPECT_EQ(clicks.count(), 1);
}

TEST(Pushpad, MaskColourIsTransparentOnTheFace)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(QColor(192, 192, 192));
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    // The third argument turns masking on: pixels equal to the mask colour get alpha 0 and the
    // black pixel stays opaque. With masking off, even the mask colour stays opaque.
    const QImage face = Pushpad::face(picture, QColor(192, 192, 192), true).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(face.pixel(1, 1)), 255);
    const QImage plain = Pushpad::face(picture, QColor(192, 192, 192), false).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(plain.pixel(0, 0)), 255);
}

TEST(PushpadControl, CheckedByIdentifierAndByNameIsOneProperty)
{
    Pushpad button;
    button.setStyle(Pushpad::Style::Toggle);
    auto control = PushpadControl::wrap(&button);
    ASSERT_EQ(putProperty(control.get(), PushpadDispId::Checked, Variant(true)), S_OK);
    EXPECT_TRUE(button.isChecked());
    Variant v;
    // The lowercase name reaches the same property as the Checked identifier and the capitalised
    // name.
    ASSERT_EQ(getProperty(control.get(), QStringLiteral("checked"), v), S_OK);
    EXPECT_TRUE(v.asBoolean());
    ASSERT_EQ(putProperty(control.get(), QStringLiteral("Checked"), Variant(false)), S_OK);
    EXPECT_FALSE(button.isChecked());
}

TEST(PushpadControl, EnabledAndPictureThroughTheirIdentifiers)
{
    Pushpad button;
    auto control = PushpadControl::wrap(&button);
    ASSERT_EQ(putProperty(control.get(), PushpadDispId::Enabled, Variant(false)), S_OK);
    EXPECT_FALSE(button.isEnabled());

    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    Args args{Variant(bytes)};
    ASSERT_EQ(invoke(control.get(), PushpadDispId::Picture, InvokeKind::PropertyPutRef, args, nullptr), S_OK);
    EXPECT_EQ(button.picture().size(), QSize(16, 16));

    // Bytes that do not decode as an image must fail and leave the earlier 16 by 16 picture in
    // place.
    Args bad{Variant(QByteArray("not a picture"))};
    EXPECT_TRUE(failed(invoke(control.get(), PushpadDispId::Picture, InvokeKind::PropertyPutRef, bad, nullptr)));
    EXPECT_EQ(button.picture().size(), QSize(16, 16));
}

TEST(PushpadControl, AButtonThatIsGoneReadsAsReleasedAndDisabled)
{
    auto* button = new Pushpad;
    auto control = PushpadControl::wrap(button);
    delete button;
    EXPECT_FALSE(control->Checked());
    EXPECT_FALSE(control->Enabled());
    control->SetChecked(true);
    EXPECT_EQ(control->widget(), nullptr);
}

}  // namespace
