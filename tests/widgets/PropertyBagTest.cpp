// The three property bags: defaults are never stored, reads convert to the default's type and
// fall back to it on bad input, names ignore case.

#include "platform/ui/PropertyBagMemory.h"
#include "platform/ui/PropertyBagPage.h"
#include "platform/ui/PropertyBagSettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace zm;

namespace {

// Parameterised fixture that runs each shared case once per bag kind. The parameter string picks
// the bag that SetUp builds.
class EveryBag : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The ini file lives in the temporary directory, so every case starts from an empty file.
        // bag_ is declared after settings_ and dir_, so it is destroyed first, before the
        // QSettings it was given and before the directory holding that file.
        settings_ = std::make_unique<QSettings>(dir_.filePath("bag.ini"), QSettings::IniFormat);
        // Any parameter other than "memory" or "page" builds the settings bag, which writes into
        // the "Control1" section.
        const QString kind = GetParam();
        if (kind == "memory") bag_ = std::make_unique<PropertyBagMemory>();
        else if (kind == "page") bag_ = std::make_unique<PropertyBagPage>();
        else bag_ = std::make_unique<PropertyBagSettings>(*settings_, "Control1");
    }

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<PropertyBag> bag_;
};

}  // namespace

TEST_P(EveryBag, ValuesRoundTripInTheTypeOfTheirDefault)
{
    // Each write passes the value and then its default. None of these five values equals its
    // default, so all five are stored.
    bag_->write("Caption", Variant("Folders"), Variant("Label1"));
    bag_->write("ForeColor", Variant(0x00FF00), Variant(static_cast<int>(0x80000012u)));
    bag_->write("BevelWidth", Variant(short(3)), Variant(short(1)));
    bag_->write("Enabled", Variant(false), Variant(true));
    bag_->write("ShiftingStep", Variant(short(4)), Variant(short(1)));

    // The name is read in lower case to check that lookups ignore case. The read default is text,
    // so the result comes back as text.
    EXPECT_EQ(bag_->read("caption", Variant("Label1")), Variant("Folders"));
    EXPECT_EQ(bag_->read("ForeColor", Variant(0)), Variant(0x00FF00));
    EXPECT_EQ(bag_->read("BevelWidth", Variant(short(1))), Variant(short(3)));
    EXPECT_EQ(bag_->read("Enabled", Variant(true)), Variant(false));
    EXPECT_EQ(bag_->read("ShiftingStep", Variant(short(1))), Variant(short(4)));
}

TEST_P(EveryBag, AValueEqualToItsDefaultIsNotKeptAndDropsAnEarlierOne)
{
    // 1 differs from the default 2, so it is stored and reads back as 1.
    bag_->write("BevelOuter", Variant(1), Variant(2));
    EXPECT_EQ(bag_->read("BevelOuter", Variant(2)), Variant(1));
    // The same number in another type still equals the default.
    bag_->write("BevelOuter", Variant(short(2)), Variant(2));
    // The short 2 counted as the default 2, so the write removed the stored 1. The read therefore
    // falls back to the read default, 7.
    EXPECT_EQ(bag_->read("BevelOuter", Variant(7)), Variant(7));
    bag_->write("Enabled", Variant(true), Variant(true));
    EXPECT_EQ(bag_->read("Enabled", Variant(false)), Variant(false));
    // A text is kept unless it is the default text itself, even when both read as the same number.
    bag_->write("Caption", Variant("1.0"), Variant("1"));
    EXPECT_EQ(bag_->read("Caption", Variant("1")), Variant("1.0"));
}

TEST_P(EveryBag, MissingOrUnreadableValuesGiveTheDefault)
{
    EXPECT_EQ(bag_->read("Nothing", Variant(short(5))), Variant(short(5)));
    // "soon" differs from the default 0, so it is stored. It cannot be read as a number, so the
    // read returns the default 0.
    bag_->write("Interval", Variant("soon"), Variant(0));
    EXPECT_EQ(bag_->read("Interval", Variant(0)), Variant(0));
    bag_->write("Direction", Variant(100000), Variant(0));
    // 100000 is stored because it differs from 0, but it lies outside the short range of -32768 to
    // 32767.
    EXPECT_EQ(bag_->read("Direction", Variant(short(0))), Variant(short(0)));  // overflows an Integer
}

// Each TEST_P above runs three times, once for each of these parameters.
INSTANTIATE_TEST_SUITE_P(PropertyBags, EveryBag, ::testing::Values("memory", "page", "settings"));

TEST(PropertyBagMemory, KeepsTheOrderOfFirstWriteAndTheValuesAsWritten)
{
    PropertyBagMemory bag;
    bag.write("B", Variant(1), Variant(0));
    bag.write("A", Variant("x"), Variant(""));
    bag.write("b", Variant(2), Variant(0));
    // "b" matches "B" when case is ignored. It replaces the value but keeps the first spelling and
    // its place, so only two names remain.
    EXPECT_EQ(bag.names(), QStringList({"B", "A"}));
    EXPECT_EQ(bag.value("B"), Variant(2));
}

TEST(PropertyBagPage, ReadsParamsAndEmbedAttributesAsText)
{
    // <PARAM NAME="AutoStart" VALUE="True"> and <EMBED ... showcontrols="0" width="320">
    PropertyBagPage bag({{"AutoStart", "True"}, {"showcontrols", "0"}, {"VideoWindowMode", " 2 "}, {"FileName", "a.zmf"}, {"filename", "b.zmf"}});
    // Page values are text. "True" becomes a bool because the default is a bool, and "AUTOSTART"
    // finds "AutoStart".
    EXPECT_EQ(bag.read("AUTOSTART", Variant(false)), Variant(true));
    EXPECT_EQ(bag.read("ShowControls", Variant(true)), Variant(false));
    // The surrounding spaces of " 2 " do not stop it from reading as the short 2.
    EXPECT_EQ(bag.read("VideoWindowMode", Variant(short(0))), Variant(short(2)));
    EXPECT_EQ(bag.read("FileName", Variant("")), Variant("a.zmf"));  // the first of a name counts
    EXPECT_EQ(bag.read("Width", Variant()), Variant());              // no default type: as stored, or empty

    bag.write("Loop", Variant(true), Variant(false));
    bag.write("AutoStart", Variant(false), Variant(false));
    ASSERT_EQ(bag.parameters().size(), 5);
    // There are still five entries: writing AutoStart's default removed one of the five, and Loop
    // was appended as the text "True".
    EXPECT_EQ(bag.parameters().back(), qMakePair(QString("Loop"), QString("True")));
}

TEST(PropertyBagSettings, WritesTextKeysInItsSectionAndRemovesDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zmPlayer.ini");
    {
        QSettings settings(file, QSettings::IniFormat);
        PropertyBagSettings bag(settings, "Options");
        bag.write("Interval", Variant(250), Variant(0));
        bag.write("TimerEnabled", Variant(true), Variant(false));
        bag.write("Direction", Variant(short(3)), Variant(short(0)));
        // Writing the default removes the Direction key stored by the previous line.
        bag.write("Direction", Variant(short(0)), Variant(short(0)));
    }
    QSettings settings(file, QSettings::IniFormat);
    // The settings bag keeps values as text, so the int 250 becomes "250" and the bool true
    // becomes "True".
    EXPECT_EQ(settings.value("Options/Interval").toString(), "250");
    EXPECT_EQ(settings.value("Options/TimerEnabled").toString(), "True");
    EXPECT_FALSE(settings.contains("Options/Direction"));
    PropertyBagSettings bag(settings, "Options");
    EXPECT_EQ(bag.read("TimerEnabled", Variant(false)), Variant(true));
}
