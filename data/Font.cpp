/*
 * Lists the font's eight properties, each with a get and a put, for late-bound callers. Size is a
 * Double, the four styles are Booleans, and Weight and Charset are Integers.
 */
#include "data/Font.h"

#include "data/DispatchHelpers.h"

namespace zmdata {

const zm::DispatchTable<Font>& Font::dispatchTable()
{
    using namespace detail;
    using zm::VarType;
    using F = Font;
    namespace id = FontDispId;
    // Built once, on the first call, and shared by all instances.
    static const zm::DispatchTable<Font> table{
        propGet<F, &F::Name>(id::Name, "Name", VarType::String),
        propPut<F, &F::SetName>(id::Name, "Name", VarType::String),
        propGet<F, &F::Size>(id::Size, "Size", VarType::Double),
        propPut<F, &F::SetSize>(id::Size, "Size", VarType::Double),
        propGet<F, &F::Bold>(id::Bold, "Bold", VarType::Boolean),
        propPut<F, &F::SetBold>(id::Bold, "Bold", VarType::Boolean),
        propGet<F, &F::Italic>(id::Italic, "Italic", VarType::Boolean),
        propPut<F, &F::SetItalic>(id::Italic, "Italic", VarType::Boolean),
        propGet<F, &F::Underline>(id::Underline, "Underline", VarType::Boolean),
        propPut<F, &F::SetUnderline>(id::Underline, "Underline", VarType::Boolean),
        propGet<F, &F::Strikethrough>(id::Strikethrough, "Strikethrough", VarType::Boolean),
        propPut<F, &F::SetStrikethrough>(id::Strikethrough, "Strikethrough", VarType::Boolean),
        propGet<F, &F::Weight>(id::Weight, "Weight", VarType::Integer),
        propPut<F, &F::SetWeight>(id::Weight, "Weight", VarType::Integer),
        propGet<F, &F::Charset>(id::Charset, "Charset", VarType::Integer),
        propPut<F, &F::SetCharset>(id::Charset, "Charset", VarType::Integer),
    };
    return table;
}

}  // namespace zmdata
