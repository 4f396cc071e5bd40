/*
 * Checks Variant's conversions. Whole numbers round half to even. Out-of-range results return
 * VBE_OVERFLOW and leave the target unwritten. Booleans are -1 and 0. Numbers print in their
 * shortest form, and text parses with surrounding spaces and &H hex. Empty, Null, Nothing and
 * Missing each convert by their own rule.
 */
#include "platform/automation/Variant.h"

#include <gtest/gtest.h>

using namespace zm;

TEST(Variant, WholeNumbersRoundHalfToEven)
{
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2, and negatives mirror
    // this. 32767.4 and -32768.4 round back inside the 16-bit range.
    struct Case { double in; std::int16_t out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {3.49, 3}, {3.51, 4}, {32767.4, 32767}, {-32768.4, -32768},
    };
    for (const auto& c : cases) {
        // The target starts at 99, so each case proves that the conversion wrote it.
        std::int16_t v = 99;
        EXPECT_EQ(Variant(c.in).toInteger(v), S_OK) << c.in;
        EXPECT_EQ(v, c.out) << c.in;
    }
}

TEST(Variant, OverflowIsAnErrorNotAWrap)
{
    // i stays 7 after all three overflows, so a failed conversion never writes its target. 32767.5
    // rounds to the even 32768, one past the range. -2147483648.0 is exactly INT32_MIN, so it
    // fits.
    std::int16_t i = 7;
    EXPECT_EQ(Variant(32768).toInteger(i), VBE_OVERFLOW);
    EXPECT_EQ(Variant(32767.5).toInteger(i), VBE_OVERFLOW);  // rounds to 32768
    EXPECT_EQ(Variant(-32769).toInteger(i), VBE_OVERFLOW);
    EXPECT_EQ(i, 7);
    std::int32_t l = 0;
    EXPECT_EQ(Variant(2147483648.0).toLong(l), VBE_OVERFLOW);
    EXPECT_EQ(Variant(-2147483648.0).toLong(l), S_OK);
    EXPECT_EQ(l, INT32_MIN);
    float f = 0;
    // 1e39 is beyond the largest float, and -1 is below the smallest byte.
    EXPECT_EQ(Variant(1e39).toSingle(f), VBE_OVERFLOW);
    std::uint8_t b = 0;
    EXPECT_EQ(Variant(-1).toByte(b), VBE_OVERFLOW);
}

TEST(Variant, BooleanIsMinusOneAndZero)
{
    // True converts to -1 and prints as "True". Any nonzero number is true, and the texts "True"
    // and "false" are read as Booleans.
    EXPECT_EQ(Variant(true).asInteger(), -1);
    EXPECT_EQ(Variant(false).asLong(), 0);
    EXPECT_TRUE(Variant(2).asBoolean());
    EXPECT_FALSE(Variant(0.0).asBoolean());
    EXPECT_TRUE(Variant("True").asBoolean());
    EXPECT_FALSE(Variant("false").asBoolean());
    EXPECT_EQ(Variant(true).asString(), "True");
}

TEST(Variant, StringsAndNumbers)
{
    // Floats print at their own precision, so 0.1f gives "0.1" and 29.97003f gives "29.97003".
    // 1e10 is written out in full, while 1e16 switches to "1E+16". Empty prints as "".
    struct Case { Variant in; QString out; } cases[] = {
        {Variant(short(-5)), "-5"}, {Variant(123456), "123456"}, {Variant(0.1f), "0.1"}, {Variant(25.0f), "25"},
        {Variant(29.97003f), "29.97003"}, {Variant(1e10), "10000000000"}, {Variant(1e16), "1E+16"}, {Variant(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.in.asString(), c.out);
    std::int32_t l = 0;
    // Spaces around the number are trimmed and "&HFF" reads as hex 255. Non-numeric text is a type
    // mismatch, and "2.5" rounds half to even, giving 2.
    EXPECT_EQ(Variant(" 42 ").toLong(l), S_OK);
    EXPECT_EQ(l, 42);
    EXPECT_EQ(Variant("&HFF").toLong(l), S_OK);
    EXPECT_EQ(l, 255);
    EXPECT_EQ(Variant("abc").toLong(l), VBE_TYPE_MISMATCH);
    EXPECT_EQ(Variant("2.5").toLong(l), S_OK);
    EXPECT_EQ(l, 2);
}

TEST(Variant, EmptyNullAndObjects)
{
    // Empty converts to 0 and Null refuses both numbers and text. Nothing reports object-not-set.
    // Changing a number to Object is a mismatch, while Empty becomes Nothing.
    std::int32_t l = 5;
    EXPECT_EQ(Variant().toLong(l), S_OK);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(Variant::null().toLong(l), VBE_INVALID_NULL);
    QString s;
    EXPECT_EQ(Variant::null().toString(s), VBE_INVALID_NULL);
    EXPECT_TRUE(Variant::nothing().isNothing());
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_EQ(Variant::nothing().toLong(l), VBE_OBJECT_NOT_SET);
    Variant out;
    EXPECT_EQ(Variant(3).changeType(VarType::Object, out), VBE_TYPE_MISMATCH);
    EXPECT_EQ(Variant().changeType(VarType::Object, out), S_OK);
    EXPECT_TRUE(out.isNothing());
}
