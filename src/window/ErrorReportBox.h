#pragma once

#include <QString>

namespace glyphtally {

class MessageBoxes;

// The uniform failure box of the trapped handlers.
class ErrorReportBox
{
public:
    explicit ErrorReportBox(MessageBoxes& messages) : messages_(messages) {}

    void show(const QString& description, const QString& location, int label);

    static QString compose(const QString& description, const QString& location, int label);

private:
    MessageBoxes& messages_;
};

inline constexpr char16_t SupportAddress[] = u"support@glyphtally.example";

} // namespace glyphtally
