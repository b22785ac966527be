/*
 * Turns hex fixture text into bytes and writes bytes to files; the parsing is done by
 * mxgen::ParseHexText, and fixture names are resolved through TestDataPath.
 */
#include "support/HexFixture.h"

#include "mxgen/HexText.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace lumo::test {

std::vector<uint8_t> ParseHex(const std::string& text)
{
    return mxgen::ParseHexText(text);
}

std::vector<uint8_t> LoadHexFixture(const std::string& name)
{
    std::string text = ReadFileBytes(TestDataPath(name));
    // ReadFileBytes returns empty for a file it cannot read, so empty text is reported as a
    // missing fixture, and parsing still goes ahead.
    EXPECT_FALSE(text.empty()) << "missing fixture " << TestDataPath(name);
    return ParseHex(text);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lumo::test
