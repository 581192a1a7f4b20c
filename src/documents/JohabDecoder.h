#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace glyphtally {

class AnsiCodePage;

// Code page 1361 (Johab), which ICU does not carry: Hangul syllables are composed from
// the jamo bits of their two bytes; symbols and hanja are moved to their KS X 1001 place
// and read as code page 949 reads them.
class JohabDecoder
{
public:
    JohabDecoder();
    ~JohabDecoder();
    JohabDecoder(const JohabDecoder&) = delete;
    JohabDecoder& operator=(const JohabDecoder&) = delete;

    // Appends the decoded text of bytes to out; a lead byte at the end of one piece meets
    // its trail byte in the next, and last ends it.
    void decode(QByteArrayView bytes, bool last, QString& out);

private:
    char16_t character(unsigned lead, unsigned trail) const;

    std::unique_ptr<AnsiCodePage> koreanPage_; // 949, for symbols and hanja
    int pendingLead_ = -1;
};

} // namespace glyphtally
