/*
 * Builds the failure box text from a description, a code location and a step label, and shows it
 * through the message-box service.
 */
#include "ErrorReportBox.h"

#include "platform/seams/MessageBoxes.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString ErrorReportBox::compose(const QString& description, const QString& location, int label)
{
    return description + u"\r\n"_s + location + u"at line "_s + QString::number(label) + u"\r\r"_s +
           u"Please email screenshot of this message to "_s + QString::fromUtf16(SupportAddress);
}

void ErrorReportBox::show(const QString& description, const QString& location, int label)
{
    messages_.show(
        {compose(description, location, label), u"Application Error"_s, MessageButtons::Ok, MessageIcon::Exclamation});
}

} // namespace glyphtally
