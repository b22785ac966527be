/*
 * Implements FormatText. Literal characters are copied and "%%" becomes "%". Each known conversion
 * is parsed by ParseConversion and filled from the next argument in order. FormatOne pads and
 * truncates %s itself and hands numbers to FormatNumber. FormatNumber rebuilds a printf format
 * with an "ll" length, so snprintf always reads a 64-bit value of the matching signedness.
 */
#include "platform/TextFormat.h"

#include <cstdio>
#include <vector>

namespace lumo {
namespace {

struct Conversion {
    std::string flags;
    std::string width;
    std::string precision;  // including the '.'
    char letter = 0;  // s, d, i, u, x, X or c
};

// Parses one conversion after '%'; returns the index after it, or npos.
size_t ParseConversion(const std::string& f, size_t i, Conversion& conversion)
{
    while (i < f.size() && std::string("-+ #0").find(f[i]) != std::string::npos)
        conversion.flags += f[i++];
    while (i < f.size() && f[i] >= '0' && f[i] <= '9')
        conversion.width += f[i++];
    if (i < f.size() && f[i] == '.') {
        conversion.precision += f[i++];
        while (i < f.size() && f[i] >= '0' && f[i] <= '9')
            conversion.precision += f[i++];
    }
    // Length modifiers are parsed and dropped, because FormatNumber adds its own "ll". For
    // example, "-5.2I64d" gives flags "-", width "5", precision ".2" and letter 'd'.
    if (f.compare(i, 3, "I64") == 0)
        i += 3;
    while (i < f.size() && (f[i] == 'l' || f[i] == 'h'))
        ++i;
    // A format that ends inside a conversion, such as a trailing "%5", is not treated as a
    // conversion.
    if (i >= f.size())
        return std::string::npos;
    conversion.letter = f[i];
    return i + 1;
}

std::string FormatNumber(const Conversion& conversion, const FormatArg& arg)
{
    std::string fmt = "%" + conversion.flags + conversion.width + conversion.precision;
    char buffer[128];
    const auto& value = arg.Value();
    bool isSigned = conversion.letter == 'd' || conversion.letter == 'i';
    // A text argument given to a numeric conversion is returned unchanged, with no width or flags
    // applied.
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (conversion.letter == 'c') {
        uint64_t v = std::holds_alternative<int64_t>(value) ? uint64_t(std::get<int64_t>(value))
                                                             : std::get<uint64_t>(value);
        // Only the low 7 bits are kept, so 0x141 prints as 'A' (0x41).
        return std::string(1, static_cast<char>(v & 0x7F));
    }
    if (isSigned) {
        long long v = std::holds_alternative<int64_t>(value) ? std::get<int64_t>(value)
                                                              : static_cast<long long>(std::get<uint64_t>(value));
        std::snprintf(buffer, sizeof buffer, (fmt + "lld").c_str(), v);
    } else {
        // A negative signed argument is reinterpreted as unsigned: -1 with %u prints
        // 18446744073709551615.
        unsigned long long v = std::holds_alternative<int64_t>(value)
                                   ? static_cast<unsigned long long>(std::get<int64_t>(value))
                                   : std::get<uint64_t>(value);
        std::snprintf(buffer, sizeof buffer, (fmt + "ll" + conversion.letter).c_str(), v);
    }
    // snprintf cuts any result longer than 127 characters so that it fits the buffer.
    return buffer;
}

std::string FormatOne(const Conversion& conversion, const FormatArg* arg)
{
    if (!arg)
        return {};
    if (conversion.letter == 's') {
        const auto& value = arg->Value();
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* i = std::get_if<int64_t>(&value))
            text = std::to_string(*i);
        else
            text = std::to_string(std::get<uint64_t>(value));
        // A precision of "." alone sets no limit. A precision of ".3" keeps the first 3 bytes.
        if (conversion.precision.size() > 1) {
            size_t limit = std::stoul(conversion.precision.substr(1));
            if (text.size() > limit)
                text.resize(limit);
        }
        size_t width = conversion.width.empty() ? 0 : std::stoul(conversion.width);
        if (text.size() < width) {
            std::string pad(width - text.size(), ' ');
            // For example, "%-6s" with "ab" gives "ab" followed by four spaces; without '-' the
            // spaces come first.
            text = conversion.flags.find('-') != std::string::npos ? text + pad : pad + text;
        }
        return text;
    }
    return FormatNumber(conversion, *arg);
}

}  // namespace

std::string FormatText(const std::string& format, std::initializer_list<FormatArg> args)
{
    std::vector<const FormatArg*> list;
    for (const FormatArg& a : args)
        list.push_back(&a);
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        Conversion conversion;
        size_t after = ParseConversion(format, i + 1, conversion);
        if (after == std::string::npos || std::string("sdiuxXc").find(conversion.letter) == std::string::npos) {
            // Only the '%' is copied and scanning resumes just after it, so the letters that
            // followed are copied as text too.
            out += format[i++];  // not a conversion we know: keep it as text
            continue;
        }
        out += FormatOne(conversion, next < list.size() ? list[next] : nullptr);
        // The argument position advances even when no argument was left, so every later conversion
        // also prints nothing.
        ++next;
        i = after;
    }
    return out;
}

}  // namespace lumo
