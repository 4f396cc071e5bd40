/*
 * Raises an application error as the object-error base plus its number, together with the
 * looked-up text.
 */
#include "data/AppError.h"

#include "interfaces/zmData.h"
#include "platform/automation/ErrorInfo.h"

namespace zmdata {

QString lookUpErrorText(int)
{
    return QString::fromLatin1(kUnknownErrorText);
}

zm::HRESULT raiseAppError(int number, const QString& source)
{
    return zm::raise(zm::OBJECT_ERROR_BASE + number, source, lookUpErrorText(number));
}

}  // namespace zmdata
