#pragma once

#include <QRawFont>
#include <QString>

#include <memory>

namespace glyphtally {

// A font file the results are checked against: which characters it draws. A character the
// Unicode standard lets a renderer ignore (a joiner, a variation selector) needs no glyph.
class FontCoverage
{
public:
    // None when the file is not a font that can be read (a .ttc gives its first face).
    static std::shared_ptr<const FontCoverage> load(const QString& path);

    QString path() const { return path_; }
    QString familyName() const { return font_.familyName(); }
    bool covers(char32_t character) const;

private:
    FontCoverage(const QString& path, QRawFont font) : path_(path), font_(std::move(font)) {}

    QString path_;
    QRawFont font_;
};

} // namespace glyphtally
