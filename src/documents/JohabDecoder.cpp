/*
 * Decodes Johab bytes one at a time. Bytes below 0x80 pass through unchanged, and a lead byte
 * waits in pendingLead_, even across calls, until its trail byte arrives. A lead up to 0xD3 makes
 * a Hangul syllable or lone jamo from the three five-bit fields of its 16-bit code. Higher leads
 * are moved to a KS X 1001 row and column and decoded through code page 949.
 */
#include "documents/JohabDecoder.h"

#include "platform/AnsiCodePage.h"

#include <array>

using namespace Qt::StringLiterals;

namespace glyphtally {

namespace {

constexpr char16_t Replacement = 0xFFFD;
constexpr int None = -1;

// Johab's five-bit jamo codes against the initial, medial and final of the Unicode
// syllable formula, counted from 1; 0 is the fill code (no jamo there).
constexpr std::array<int, 32> InitialIndex = {None, 0,    1,    2,    3,    4,    5,    6,    7,    8,   9,
                                              10,   11,   12,   13,   14,   15,   16,   17,   18,   19,  None,
                                              None, None, None, None, None, None, None, None, None, None};
constexpr std::array<int, 32> MedialIndex = {None, None, 0,    1,    2,  3,    4,    5,  None, None, 6,
                                             7,    8,    9,    10,   11, None, None, 12, 13,   14,   15,
                                             16,   17,   None, None, 18, 19,   20,   21, None, None};
constexpr std::array<int, 32> FinalIndex = {None, 0,  1,    2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,   14,
                                            15,   16, None, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, None, None};

// Compatibility jamo for a lone initial or final consonant (by the index above; 0, all
// fill, gives the Hangul filler) and the first compatibility vowel.
constexpr std::array<char16_t, 20> LoneInitial = {0x3164, 0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139,
                                                  0x3141, 0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148,
                                                  0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr std::array<char16_t, 28> LoneFinal = {
    0x3164, 0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A, 0x313B, 0x313C, 0x313D, 0x313E,
    0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145, 0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
constexpr char16_t FirstVowel = 0x314F;

// Also decides which bytes wait for a trail byte: 0xD4–0xD7 and 0xDF are not leads, so decode
// replaces them at once.
bool isLead(unsigned byte)
{
    return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xF9 && byte != 0xDF);
}

// Bit 15, the lead's high bit, is ignored; each five-bit field indexes one table, and a field
// whose table says None makes the whole code invalid.
char16_t hangul(unsigned code)
{
    const int initial = InitialIndex[(code >> 10) & 0x1F];
    const int medial = MedialIndex[(code >> 5) & 0x1F];
    const int final = FinalIndex[code & 0x1F];
    if (initial == None || medial == None || final == None)
        return Replacement;
    // With initial index 2, medial 1 and final 1 this gives 0xAC00 + (1 × 21 + 0) × 28 + 1 =
    // 0xAE4D; a final index of 0 means no final consonant.
    if (initial > 0 && medial > 0)
        return static_cast<char16_t>(0xAC00 + ((initial - 1) * 21 + (medial - 1)) * 28 + final);
    // Also reached when all three fields are fill, which gives LoneInitial[0].
    if (medial == 0 && final == 0)
        return LoneInitial[static_cast<std::size_t>(initial)];
    // Medial index 1 gives FirstVowel itself, and each next index the next code point.
    if (initial == 0 && final == 0)
        return static_cast<char16_t>(FirstVowel + medial - 1);
    if (initial == 0 && medial == 0)
        return LoneFinal[static_cast<std::size_t>(final)];
    // Any other mix, such as an initial and a final without a medial, has no single code point.
    return Replacement;
}

} // namespace

// Held behind a pointer so that the header needs only a forward declaration of AnsiCodePage.
JohabDecoder::JohabDecoder() : koreanPage_(std::make_unique<AnsiCodePage>(u"windows-949"_s))
{}
JohabDecoder::~JohabDecoder() = default;

char16_t JohabDecoder::character(unsigned lead, unsigned trail) const
{
    if (lead <= 0xD3) {
        // A Hangul trail byte must be in 0x41–0x7E or 0x81–0xFE; any other trail still consumes
        // the lead and gives one replacement.
        if ((trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE))
            return hangul((lead << 8) | trail);
        return Replacement;
    }
    // Symbols (0xD9-0xDE) and hanja (0xE0-0xF9) hold two KS X 1001 rows per lead byte.
    if (lead == 0xD8)
        return Replacement; // user-defined
    // Each lead covers two rows: 0xD9 gives rows 0x21 and 0x22, and 0xE0 gives rows 0x4A and 0x4B.
    unsigned row = lead <= 0xDE ? (lead - 0xD9) * 2 + 0x21 : (lead - 0xE0) * 2 + 0x4A;
    unsigned column = 0;
    // Trail bytes 0x31–0x7E and 0x91–0xA0 together give the 94 columns 0x21–0x7E of the first row;
    // 0xA1–0xFE gives the same columns of the second row.
    if (trail >= 0x31 && trail <= 0x7E)
        column = trail - 0x10;
    else if (trail >= 0x91 && trail <= 0xA0)
        column = trail - 0x22;
    else if (trail >= 0xA1 && trail <= 0xFE) {
        ++row;
        column = trail - 0x80;
    } else
        return Replacement;
    // Setting the high bit of row and column makes the two-byte form that code page 949 decodes;
    // lead 0xD9 with trail 0xA1 gives row 0x22, column 0x21, and so bytes 0xA2 0xA1.
    const char bytes[2] = {static_cast<char>(row | 0x80), static_cast<char>(column | 0x80)};
    const QString decoded = koreanPage_->decode(QByteArrayView(bytes, 2));
    // Anything other than a single UTF-16 unit, a surrogate pair or an empty result, becomes the
    // replacement.
    return decoded.size() == 1 ? decoded[0].unicode() : Replacement;
}

void JohabDecoder::decode(QByteArrayView bytes, bool last, QString& out)
{
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // A pending lead takes the next byte as its trail, whatever that byte is, ASCII included.
        if (pendingLead_ != None) {
            out.append(QChar(character(static_cast<unsigned>(pendingLead_), value)));
            pendingLead_ = None;
        } else if (isLead(value)) {
            pendingLead_ = value;
        } else {
            out.append(QChar(value < 0x80 ? static_cast<char16_t>(value) : Replacement));
        }
    }
    // A lead with no trail at the end of the input gives one replacement, and the decoder is left
    // ready for new input.
    if (last && pendingLead_ != None) {
        out.append(QChar(Replacement));
        pendingLead_ = None;
    }
}

} // namespace glyphtally
