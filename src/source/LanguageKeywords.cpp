/*
 * Decides whether a word is a keyword of C and C++, Java or C#, comparing case-sensitively.
 * TableOf builds one KeywordTable per list the first time it is called, sorting the list's entries
 * into buckets by length. IsLanguageKeyword picks the table for a ScanLanguage and compares the
 * word only with the entries of the same length. ScanLanguageOfKind maps a language kind onto one
 * of the three tables and sends every kind except Java and C# to the C-family list.
 */
#include "source/LanguageKeywords.h"

#include <array>
#include <vector>

namespace lumo {

namespace {

// The lists as the host keeps them. Every entry counts, whatever its place in
// the list (the Java list has "instanceof" before three shorter words).
constexpr std::u16string_view kCFamilyKeywords[] = {
    u"do", u"if", u"#if", u"asm", u"for", u"int", u"new", u"try", u"auto", u"bool", u"case", u"char", u"else",
    u"enum", u"goto", u"long", u"this", u"true", u"void", u"#line", u"#else", u"#elif", u"break", u"catch",
    u"class", u"const", u"false", u"float", u"short", u"throw", u"union", u"using", u"while", u"#ifdef",
    u"#endif", u"#error", u"#undef", u"delete", u"double", u"extern", u"friend", u"inline", u"public",
    u"return", u"signed", u"sizeof", u"static", u"struct", u"switch", u"typeid", u"#define", u"#pragma",
    u"#ifndef", u"default", u"mutable", u"private", u"typedef", u"virtual", u"wchar_t", u"#include",
    u"continue", u"explicit", u"operator", u"register", u"template", u"typename", u"unsigned", u"volatile",
    u"namespace", u"protected", u"const_cast", u"static_cast", u"dynamic_cast", u"reinterpret_cast"};

constexpr std::u16string_view kJavaKeywords[] = {
    u"do", u"if", u"for", u"int", u"new", u"try", u"byte", u"case", u"char", u"else", u"enum", u"goto", u"long",
    u"this", u"void", u"break", u"catch", u"class", u"const", u"final", u"float", u"short", u"super", u"throw",
    u"while", u"assert", u"double", u"import", u"native", u"public", u"return", u"static", u"switch", u"throws",
    u"boolean", u"default", u"extends", u"finally", u"package", u"private", u"abstract", u"continue",
    u"strictfp", u"volatile", u"instanceof", u"interface", u"protected", u"transient", u"implements",
    u"synchronized"};

// An entry with a leading '#' matches only a word that still has its '#'; a bare "if" matches the
// separate "if" entry.
constexpr std::u16string_view kCSharpKeywords[] = {
    u"as", u"do", u"if", u"in", u"is", u"for", u"int", u"new", u"out", u"ref", u"try", u"#if", u"base", u"bool",
    u"byte", u"case", u"char", u"else", u"enum", u"goto", u"lock", u"long", u"null", u"true", u"uint", u"void",
    u"async", u"await", u"break", u"catch", u"class", u"const", u"event", u"false", u"fixed", u"float",
    u"sbyte", u"short", u"throw", u"ulong", u"using", u"while", u"#line", u"#else", u"#elif", u"extern",
    u"double", u"object", u"params", u"public", u"return", u"sealed", u"sizeof", u"static", u"string",
    u"struct", u"switch", u"typeof", u"unsafe", u"ushort", u"#ifdef", u"#endif", u"#error", u"#undef",
    u"checked", u"decimal", u"default", u"finally", u"foreach", u"private", u"virtual", u"#define", u"#pragma",
    u"#ifndef", u"#region", u"abstract", u"continue", u"delegate", u"explicit", u"implicit", u"internal",
    u"operator", u"override", u"readonly", u"volatile", u"#include", u"interface", u"namespace", u"protected",
    u"unchecked", u"stackalloc", u"#endregion"};

// Sets the number of buckets, so no entry in any of the three lists may be longer than this. The
// longest entries are 16 in the C-family list, 12 in Java and 10 in C#.
constexpr size_t kLongestKeyword = 16;  // "reinterpret_cast"

// A language's keywords by length, so that a word is compared only with the
// entries of its own length.
class KeywordTable {
public:
    // N is deduced from the array, so one constructor takes lists of any size.
    template <size_t N>
    explicit KeywordTable(const std::u16string_view (&words)[N])
    {
        // A word of length L goes into m_byLength[L]; for example, "do" and "if" share bucket 2.
        // Entries keep their list order within a bucket.
        for (std::u16string_view word : words)
            m_byLength[word.size()].push_back(word);
    }

    bool Contains(std::u16string_view word) const
    {
        // A longer word cannot be a keyword, and this guard keeps the bucket index inside the
        // kLongestKeyword + 1 buckets.
        if (word.size() > kLongestKeyword)
            return false;
        for (std::u16string_view entry : m_byLength[word.size()])
            if (entry[0] == word[0] && entry == word)
                return true;
        return false;
    }

private:
    // Indexed by length; bucket 0 stays empty.
    std::array<std::vector<std::u16string_view>, kLongestKeyword + 1> m_byLength;
};

const KeywordTable& TableOf(ScanLanguage language)
{
    // All three tables are built on the first call, whatever the language. C++ runs each static's
    // initialisation only once, even when first calls happen at the same time.
    static const KeywordTable cFamily(kCFamilyKeywords);
    static const KeywordTable java(kJavaKeywords);
    static const KeywordTable cSharp(kCSharpKeywords);
    switch (language) {
    case ScanLanguage::Java: return java;
    case ScanLanguage::CSharp: return cSharp;
    case ScanLanguage::CFamily: break;
    }
    // A value that matches no case also gets the C-family table.
    return cFamily;
}

}  // namespace

ScanLanguage ScanLanguageOfKind(SourceLanguageKind kind)
{
    switch (kind) {
    case kLanguageJava: return ScanLanguage::Java;
    case kLanguageCSharp: return ScanLanguage::CSharp;
    default: return ScanLanguage::CFamily;
    }
}

bool IsLanguageKeyword(ScanLanguage language, std::u16string_view word)
{
    // An empty word is rejected before any table is built or searched.
    return !word.empty() && TableOf(language).Contains(word);
}

}  // namespace lumo
