#pragma once
// Hand-built byte fixtures are kept as annotated hex text (tests/data/*.hex) so
// that every byte can be checked against the file layout it was worked out from:
// pairs of hex digits, blanks ignored, '#' starts a comment to the end of the line.

#include <cstdint>
#include <string>
#include <vector>

namespace lumo::test {

std::vector<uint8_t> ParseHex(const std::string& text);
// ParseHex of the file tests/data/<name>; fails the test when it is missing.
std::vector<uint8_t> LoadHexFixture(const std::string& name);
// Writes the bytes of a fixture to a file (for readers that open paths).
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace lumo::test
