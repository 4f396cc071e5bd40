/*
 * Looks up the standard text of a result code and converts a Guid to and from text.
 * standardDescription is a fixed lookup that gives an empty string for any code it does not list.
 * fromString accepts the braced or bare form, with or without surrounding whitespace. toString
 * always writes the braced, upper-case form, so fromString(g.toString()) gives back g.
 */
#include "platform/automation/Types.h"

namespace zm {

QString standardDescription(HRESULT result)
{
    // The cast to unsigned lets the cases be written as hex codes. Codes built by vbError(n) fall
    // in the 0x800A0000 block: VBE_TYPE_MISMATCH is 0x800A0000 + 13 = 0x800A000D.
    switch (static_cast<std::uint32_t>(result)) {
    case 0x800A0005: return QStringLiteral("Invalid procedure call or argument");
    case 0x800A0006: return QStringLiteral("Overflow");
    case 0x800A0009: return QStringLiteral("Subscript out of range");
    case 0x800A000D: return QStringLiteral("Type mismatch");
    case 0x800A005B: return QStringLiteral("Object variable or With block variable not set");
    case 0x800A005E: return QStringLiteral("Invalid use of Null");
    case 0x800A01AD: return QStringLiteral("ActiveX component can't create object");
    case 0x800A01B6: return QStringLiteral("Object doesn't support this property or method");
    case 0x800A01C9: return QStringLiteral("This key is already associated with an element of this collection");
    case 0x80020003: return QStringLiteral("Member not found.");
    case 0x80020005: return QStringLiteral("Type mismatch.");
    case 0x80020006: return QStringLiteral("Unknown name.");
    case 0x8002000A: return QStringLiteral("Out of present range.");
    case 0x8002000B: return QStringLiteral("Invalid index.");
    case 0x8002000E: return QStringLiteral("Invalid number of parameters.");
    case 0x8002000F: return QStringLiteral("Parameter not optional.");
    case 0x80004001: return QStringLiteral("Not implemented");
    case 0x80004002: return QStringLiteral("No such interface supported");
    case 0x80004003: return QStringLiteral("Invalid pointer");
    case 0x80004005: return QStringLiteral("Unspecified error");
    case 0x80070057: return QStringLiteral("The parameter is incorrect.");
    case 0x80040154: return QStringLiteral("Class not registered");
    default: return {};
    }
}

std::optional<Guid> Guid::fromString(const QString& text)
{
    // toLatin1 turns any non-Latin-1 character into one that is neither a hex digit nor '-', so
    // such text fails to parse instead of being misread.
    const QByteArray latin = text.trimmed().toLatin1();
    Guid g;
    if (!tryParse(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())), g)) return std::nullopt;
    return g;
}

QString Guid::toString() const
{
    // Field widths with zero fill keep leading zeros, so data1 = 0x1A prints as 0000001A. The
    // first two data4 bytes form the fourth group and the other six form the fifth.
    QString s = QStringLiteral("{%1-%2-%3-").arg(data1, 8, 16, QLatin1Char('0')).arg(data2, 4, 16, QLatin1Char('0')).arg(data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2) s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
    }
    s += QLatin1Char('}');
    return s.toUpper();
}

}  // namespace zm
