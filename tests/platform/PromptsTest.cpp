/*
 * Checks ScriptedPrompts. While one exists, msgBox and Prompts::current() go to it. It records
 * each message with its title and style and gives queued answers in order. When the queue is empty
 * it falls back to the style's default button. When destroyed, it hands back to the script it
 * replaced.
 */
#include "platform/system/ScriptedPrompts.h"

#include <gtest/gtest.h>

using namespace zm;

TEST(Prompts, ScriptedRecordsAndAnswers)
{
    ScriptedPrompts p;
    p.answer(vbNo);
    EXPECT_EQ(msgBox("Save?", vbYesNoCancel | vbQuestion, "zmData"), vbNo);
    EXPECT_EQ(msgBox("Again?", vbYesNoCancel | vbDefaultButton3, "t"), vbCancel);  // script ran out: default button
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[0].title, "zmData");
    EXPECT_EQ(p.shown()[0].style, vbYesNoCancel | vbQuestion);
    // The queued file answer goes to the first file dialog. saveFile then finds no answer and
    // gives an empty result.
    p.answerFile(QString("/tmp/a.zmf"));
    EXPECT_EQ(Prompts::current().openFile({}), QString("/tmp/a.zmf"));
    EXPECT_FALSE(Prompts::current().saveFile({}));
}

TEST(Prompts, NestedScriptsRestoreTheOuterOne)
{
    ScriptedPrompts outer;
    {
        // "x" is recorded only by the inner script; after the inner script is destroyed, "y"
        // reaches the outer one.
        ScriptedPrompts inner;
        msgBox("x");
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    msgBox("y");
    EXPECT_EQ(outer.texts(), QStringList({"y"}));
}

TEST(Prompts, DefaultAnswers)
{
    // The default picks among the style's buttons in order: vbOKCancel | vbDefaultButton2 gives
    // the second button, vbCancel. With no default-button flag, the first button is chosen.
    struct Case { int style; int answer; } cases[] = {
        {vbOKOnly, vbOK}, {vbOKCancel | vbDefaultButton2, vbCancel}, {vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
        {vbYesNo, vbYes}, {vbYesNo | vbDefaultButton2, vbNo}, {vbRetryCancel, vbRetry},
    };
    for (const auto& c : cases) EXPECT_EQ(Prompts::defaultAnswer(c.style), c.answer) << c.style;
}
