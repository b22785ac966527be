#pragma once
// The one last-error record of the model (code, a number, a text) that every
// CRAObject writes through its set-error operations, and the messages by code.

#include <string>

namespace lumo {

struct RALastError {
    int code = 0;
    int number = 0;
    std::string text;
};

// The program's single record. Used on the user-interface thread only.
RALastError& SharedLastError();

// The message of a code as the base object knows it; false for codes the base
// does not know (the subclass hook answers those).
bool BaseErrorMessage(int code, const RALastError& error, std::string& message);

}  // namespace lumo
