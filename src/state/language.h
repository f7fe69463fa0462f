#pragma once
// The language of the program's texts, and the one way a text is written: a record that holds
// it in both languages, picked by the current language. The stored byte `Language` stays as the
// settings file has always held it (1 Chinese, anything else English).
#include <cstdint>

namespace pellor {

enum class TLanguage : uint8_t { English = 0, Chinese = 1 };

constexpr TLanguage LanguageOf(uint8_t stored)
{
    return stored == 1 ? TLanguage::Chinese : TLanguage::English;
}

// The byte to store for a language.
constexpr uint8_t StoredLanguage(TLanguage language)
{
    return static_cast<uint8_t>(language);
}

// Both languages, for what must fit either (column widths, button sizes).
inline constexpr TLanguage kLanguages[] = {TLanguage::English, TLanguage::Chinese};

TLanguage CurrentLanguage();   // from the stored byte `Language`
bool IsChinese();

// One text, or one whole table of a window's texts, in both languages.
template <class T> struct TBilingual
{
    T English;
    T Chinese;
};

using TText = TBilingual<const char*>;   // UTF-8

template <class T> constexpr const T& Pick(const TBilingual<T>& texts, TLanguage language)
{
    return language == TLanguage::Chinese ? texts.Chinese : texts.English;
}

template <class T> const T& Pick(const TBilingual<T>& texts)
{
    return Pick(texts, CurrentLanguage());
}

}  // namespace pellor
