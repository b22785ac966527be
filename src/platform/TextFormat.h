#pragma once
// printf-style formatting of resource texts with typed arguments: a format
// read from a file can never reach past the arguments it was given. Supports
// %s, %d, %i, %u, %x, %X, %c and %% with flags, width, precision and the
// length modifiers l, ll, I64 and h (which do not change the result). A
// conversion without an argument, or of the wrong kind, prints as much as it
// can: a number for %s prints its digits, a missing argument prints nothing.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

namespace lumo {

class FormatArg {
public:
    FormatArg(const std::string& s) : m_value(s) {}
    FormatArg(const char* s) : m_value(std::string(s ? s : "")) {}
    FormatArg(int v) : m_value(int64_t(v)) {}
    FormatArg(long v) : m_value(int64_t(v)) {}
    FormatArg(long long v) : m_value(int64_t(v)) {}
    FormatArg(unsigned v) : m_value(uint64_t(v)) {}
    FormatArg(unsigned long v) : m_value(uint64_t(v)) {}
    FormatArg(unsigned long long v) : m_value(uint64_t(v)) {}
    const std::variant<std::string, int64_t, uint64_t>& Value() const { return m_value; }

private:
    std::variant<std::string, int64_t, uint64_t> m_value;
};

std::string FormatText(const std::string& format, std::initializer_list<FormatArg> args);

}  // namespace lumo
