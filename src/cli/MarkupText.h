#pragma once
// Text inside XML and HTML documents the tools write (JUnit files, the HTML
// report): the five special characters escaped, and bytes that are not
// valid UTF-8 or are control characters XML forbids replaced, so that a
// record text from a damaged report cannot break the document.

#include <string>

namespace lumo::cli {

std::string MarkupEscape(const std::string& text);

}  // namespace lumo::cli
