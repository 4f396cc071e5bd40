/*
 * Checks the conversion of pipe-separated description and pattern pairs into Qt name filters.
 * Semicolons become spaces and pairs join with double semicolons. A description that already ends
 * in its patterns is not given them twice.
 */
#include "platform/ui/WidgetPrompts.h"

#include <gtest/gtest.h>

using zm::WidgetPrompts;

TEST(WidgetPrompts, CommonDialogFiltersBecomeQtFilters)
{
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"Content Files|*.zmf", "Content Files (*.zmf)"},
        {"Videos|*.avi;*.mpg|All Files|*.*", "Videos (*.avi *.mpg);;All Files (*.*)"},
        {"RealVideo File (*.mkv)|*.mkv", "RealVideo File (*.mkv)"},
        {"Pages (htm)|*.htm", "Pages (htm) (*.htm)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidgetPrompts::qtFilter(QString::fromLatin1(c.filter)).toStdString(), c.expected) << c.filter;
}
