// The standard font object late-bound, as page scripts and other deliverables use it: members
// by identifier and by name, Bold and Weight as one value, and the change event its holders follow.

#include "platform/automation/StdFont.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

using namespace zm;

// Each name is looked up in lower case, so the lookup ignores case. The value is put by identifier
// and read back by name. Bold comes after Weight because a weight of 300 on its own reads as not
// bold.
TEST(StdFont, MembersByIdentifierAndName)
{
    const ComPtr<IDispatch> font = make<StdFont>().query<IDispatch>();
    EXPECT_EQ(font->GetTypeName(), QStringLiteral("StdFont"));
    const struct {
        const char* name;
        DispId id;
        Variant put;
        Variant read;
    } cases[] = {
        {"Name", FontDispId::Name, Variant("DejaVu Serif"), Variant("DejaVu Serif")},
        {"Size", FontDispId::Size, Variant(12.123456), Variant(12.1235)},  // four decimals
        {"Italic", FontDispId::Italic, Variant(true), Variant(true)},
        {"Underline", FontDispId::Underline, Variant(true), Variant(true)},
        {"Strikethrough", FontDispId::Strikethrough, Variant(true), Variant(true)},
        {"Weight", FontDispId::Weight, Variant(short(300)), Variant(short(300))},
        {"Charset", FontDispId::Charset, Variant(short(2)), Variant(short(2))},
        {"Bold", FontDispId::Bold, Variant(true), Variant(true)},
    };
    for (const auto& c : cases) {
        DispId id = -1;
        ASSERT_EQ(font->GetIDsOfNames(QString::fromLatin1(c.name).toLower(), &id), S_OK) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        ASSERT_EQ(putProperty(font.get(), c.id, c.put), S_OK) << c.name;
        Variant v;
        ASSERT_EQ(getProperty(font.get(), QString::fromLatin1(c.name), v), S_OK) << c.name;
        EXPECT_TRUE(v == c.read) << c.name << ": " << v.asString().toStdString();
    }
}

// The cases run in order on one font, each starting from the state the one before left. Bold true
// sets the weight to 700 and false sets it to 400. A weight of 600 or more reads as bold and 500
// or less as not. When both are set, the later SetWeight wins.
TEST(StdFont, BoldIsTheWeightSeenTwoWays)
{
    const ComPtr<IFontDisp> font = make<StdFont>().query<IFontDisp>();
    const struct {
        std::optional<bool> bold;
        std::optional<short> weight;
        bool isBold;
        short isWeight;
    } cases[] = {
        {true, {}, true, 700}, {false, {}, false, 400}, {{}, 800, true, 800},
        {{}, 500, false, 500}, {{}, 600, true, 600},   {true, 100, false, 100},
    };
    for (const auto& c : cases) {
        if (c.bold) font->SetBold(*c.bold);
        if (c.weight) font->SetWeight(*c.weight);
        EXPECT_EQ(font->Bold(), c.isBold);
        EXPECT_EQ(font->Weight(), c.isWeight);
    }
}

TEST(StdFont, EveryPutTellsItsHoldersWhichMemberChanged)
{
    const ComPtr<StdFont> font = make<StdFont>();
    QStringList heard;
    // Every change raises FontChanged, with the changed member's name as its first argument.
    const auto sink = EventSink::create([&](DispId id, Args& a) {
        EXPECT_EQ(id, FontEvent::FontChanged);
        heard << a.at(0).asString();
    });
    {
        // The font is advised only inside this block. The connection ends at the closing brace, so
        // SetItalic below is not heard.
        EventConnection connection(font.query<IUnknown>().get(), kFontEvents, sink.get());
        ASSERT_TRUE(connection.connected());
        font->SetSize(10);
        font->SetBold(true);
        // A put by name through IDispatch is heard just like the direct setters.
        putProperty(font.query<IDispatch>().get(), QStringLiteral("Name"), Variant("Arial"));
    }
    font->SetItalic(true);  // no longer advised
    EXPECT_EQ(heard, QStringList({"Size", "Bold", "Name"}));
}
