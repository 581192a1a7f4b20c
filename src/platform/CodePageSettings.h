#pragma once

namespace glyphtally {

class AnsiCodePage;
class SettingsStore;
class TextEncodingRule;

// The code page named by setting "CodePage", else the system's (UTF-8 under a UTF-8
// locale). Throws Failure (5) for a name ICU does not know.
AnsiCodePage configuredCodePage(SettingsStore& settings);

// The 8-bit page for what must be read or coded byte by byte: the configured page, unless
// that is the system's UTF-8, which gives setting "FallbackCodePage" (windows-1252 by
// default) instead.
AnsiCodePage configuredEightBitCodePage(SettingsStore& settings);

// How text files are read: in the page setting "CodePage" names, exactly, when it is
// given; each in its own encoding (falling back on the 8-bit page) under a UTF-8 system
// page; else in the system page.
TextEncodingRule configuredTextEncoding(SettingsStore& settings);

} // namespace glyphtally
