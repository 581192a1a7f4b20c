#pragma once

#include <QByteArrayView>
#include <QtEndian>

namespace glyphtally {

// Little-endian fields of binary structures; callers check that offset + size fits.
inline quint16 readU16(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

inline quint32 readU32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace glyphtally
