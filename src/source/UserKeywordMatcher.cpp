/*
 * Turns the user keyword sets of the settings into lookup structures. Whole-word sets become hash
 * sets that hash and compare with or without case. Substring sets become keyword lists indexed by
 * first unit, and one shared bitset of possible first units sits in front of all of them. Set n of
 * the settings is stored at index n and reported as number n + 1. The constructor builds
 * everything once; WholeWordSet and SubstringAt only read it.
 */
#include "source/UserKeywordMatcher.h"

#include "platform/Utf.h"
#include "source/KeywordFold.h"

namespace lumo {

size_t UserKeywordMatcher::WordHash::operator()(std::u16string_view word) const
{
    // Multiplies and xors each unit in turn; folding before mixing makes case variants of a word
    // hash alike, which WordEqual relies on to find them.
    size_t hash = 1469598103934665603ull;
    for (char16_t unit : word) {
        hash ^= foldCase ? FoldUnit(unit) : unit;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool UserKeywordMatcher::WordEqual::operator()(std::u16string_view a, std::u16string_view b) const
{
    // Unequal lengths never match, so the folded loop below can compare unit by unit without
    // bounds checks.
    if (a.size() != b.size())
        return false;
    if (!foldCase)
        return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldUnit(a[i]) != FoldUnit(b[i]))
            return false;
    return true;
}

UserKeywordMatcher::UserKeywordMatcher(const SyntaxColorSettings& settings)
    : m_kinds(PresentKeywordSetKinds(settings))
{
    for (size_t n = 0; n < settings.sets.size(); ++n) {
        const UserKeywordSet& set = settings.sets[n];
        // A set with empty text gets no structure and its slot stays null, so both lookups skip
        // it.
        if (set.text.empty())
            continue;
        const bool foldCase = !set.caseSensitive;
        if (set.wholeWord) {
            auto words = std::make_unique<WordSet>(0, WordHash{foldCase}, WordEqual{foldCase});
            for (const UserKeyWork& keyword : set.keywords)
                words->insert(Utf8ToUtf16(keyword.word));
            m_wholeWordSets[n] = std::move(words);
            continue;
        }
        auto substrings = std::make_unique<SubstringSet>();
        substrings->caseSensitive = set.caseSensitive;
        if (!m_firstUnits)
            m_firstUnits = std::make_unique<std::bitset<0x10000>>();
        for (const UserKeyWork& keyword : set.keywords) {
            std::u16string text = Utf8ToUtf16(keyword.word);
            // An empty keyword has no first unit to index by, so it is dropped.
            if (text.empty())
                continue;
            if (foldCase)
                text = FoldText(text);
            substrings->byFirstUnit[text[0]].push_back(static_cast<uint32_t>(substrings->keywords.size()));
            m_firstUnits->set(text[0]);
            substrings->keywords.push_back(std::move(text));
        }
        m_substringSets[n] = std::move(substrings);
    }
    if (m_firstUnits) {
        // A folded first unit must also let its other cases through.
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            if (!m_firstUnits->test(unit) && m_firstUnits->test(FoldUnit(static_cast<char16_t>(unit))))
                m_firstUnits->set(unit);
    }
}

int UserKeywordMatcher::WholeWordSet(std::u16string_view word) const
{
    for (size_t n = 0; n < m_wholeWordSets.size(); ++n)
        if (m_wholeWordSets[n] && m_wholeWordSets[n]->find(word) != m_wholeWordSets[n]->end())
            return static_cast<int>(n) + 1;
    return 0;
}

UserKeywordMatcher::Match UserKeywordMatcher::SubstringAt(std::u16string_view text, size_t position) const
{
    if (!m_firstUnits || position >= text.size() || !m_firstUnits->test(text[position]))
        return {};
    for (size_t n = 0; n < m_substringSets.size(); ++n) {
        const SubstringSet* set = m_substringSets[n].get();
        if (set == nullptr)
            continue;
        const char16_t first = set->caseSensitive ? text[position] : FoldUnit(text[position]);
        const auto candidates = set->byFirstUnit.find(first);
        if (candidates == set->byFirstUnit.end())
            continue;
        for (uint32_t index : candidates->second) {
            const std::u16string& keyword = set->keywords[index];
            // Skips keywords longer than the rest of the text: with 3 units left at the position,
            // a 4-unit keyword cannot match.
            if (keyword.size() > text.size() - position)
                continue;
            const std::u16string_view here = text.substr(position, keyword.size());
            if (set->caseSensitive ? here == keyword : EqualsFolded(here, keyword))
                return {static_cast<int>(n) + 1, keyword.size()};
        }
    }
    return {};
}

}  // namespace lumo
