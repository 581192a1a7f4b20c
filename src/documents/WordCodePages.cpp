#include "documents/WordCodePages.h"

using namespace Qt::StringLiterals;

namespace glyphtally {

QString codePageOfLanguage(quint16 lid)
{
    switch (lid) {
    case 0x0404: // Chinese (Taiwan)
    case 0x0C04: // Chinese (Hong Kong)
        return u"windows-950"_s;
    case 0x0804: // Chinese (PRC)
    case 0x1004: // Chinese (Singapore)
        return u"windows-936"_s;
    case 0x0C1A: // Serbian (Cyrillic)
    case 0x082C: // Azeri (Cyrillic)
    case 0x0843: // Uzbek (Cyrillic)
        return u"windows-1251"_s;
    case 0x042C: // Azeri (Latin)
    case 0x0443: // Uzbek (Latin)
        return u"windows-1254"_s;
    default:
        break;
    }
    switch (lid & 0x03FF) {
    case 0x01: // Arabic
    case 0x20: // Urdu
    case 0x29: // Farsi
        return u"windows-1256"_s;
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x2F: // Macedonian
    case 0x3F: // Kazakh
    case 0x40: // Kyrgyz
    case 0x44: // Tatar
    case 0x50: // Mongolian
        return u"windows-1251"_s;
    case 0x05: // Czech
    case 0x0E: // Hungarian
    case 0x15: // Polish
    case 0x18: // Romanian
    case 0x1A: // Croatian, Serbian (Latin)
    case 0x1B: // Slovak
    case 0x1C: // Albanian
    case 0x24: // Slovenian
        return u"windows-1250"_s;
    case 0x08: // Greek
        return u"windows-1253"_s;
    case 0x0D: // Hebrew
        return u"windows-1255"_s;
    case 0x11: // Japanese
        return u"windows-932"_s;
    case 0x12: // Korean
        return u"windows-949"_s;
    case 0x1E: // Thai
        return u"windows-874"_s;
    case 0x1F: // Turkish
        return u"windows-1254"_s;
    case 0x25: // Estonian
    case 0x26: // Latvian
    case 0x27: // Lithuanian
        return u"windows-1257"_s;
    case 0x2A: // Vietnamese
        return u"windows-1258"_s;
    case 0x03: // Catalan
    case 0x06: // Danish
    case 0x07: // German
    case 0x09: // English
    case 0x0A: // Spanish
    case 0x0B: // Finnish
    case 0x0C: // French
    case 0x0F: // Icelandic
    case 0x10: // Italian
    case 0x13: // Dutch
    case 0x14: // Norwegian
    case 0x16: // Portuguese
    case 0x1D: // Swedish
    case 0x21: // Indonesian
    case 0x2D: // Basque
    case 0x36: // Afrikaans
    case 0x38: // Faroese
    case 0x3E: // Malay
    case 0x41: // Swahili
    case 0x56: // Galician
        return u"windows-1252"_s;
    default:
        return {};
    }
}

QString codePageOfCharacterSet(quint8 characterSet)
{
    switch (characterSet) {
    case 77:
        return u"macintosh"_s;
    case 128:
        return u"windows-932"_s;
    case 129:
        return u"windows-949"_s;
    case 134:
        return u"windows-936"_s;
    case 136:
        return u"windows-950"_s;
    case 161:
        return u"windows-1253"_s;
    case 162:
        return u"windows-1254"_s;
    case 163:
        return u"windows-1258"_s;
    case 177:
        return u"windows-1255"_s;
    case 178:
        return u"windows-1256"_s;
    case 186:
        return u"windows-1257"_s;
    case 204:
        return u"windows-1251"_s;
    case 222:
        return u"windows-874"_s;
    case 238:
        return u"windows-1250"_s;
    default:
        return {};
    }
}

} // namespace glyphtally
