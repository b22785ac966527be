/*
 * Keeps the program's one last-error record and turns an error code into its message.
 * BaseErrorMessage first tries the table of plain resource texts, then the codes whose message
 * formats the record's number or text, or is fixed.
 */
#include "project/RALastError.h"

#include "platform/ResourceTexts.h"

#include <cerrno>
#include <cstring>

namespace lumo {

RALastError& SharedLastError()
{
    // Built on the first call; each call returns the same object.
    static RALastError error;
    return error;
}

namespace {

// Codes whose message is a plain resource text.
int PlainTextId(int code)
{
    // 0 means no plain text, so the caller falls through to the formatted codes.
    switch (code) {
    case 0: return 20423;
    case 1: return 20418;
    case 2: return 20426;
    case 4: return 20417;
    case 5: return 20428;
    case 6: return 20425;
    case 7: return 20424;
    case 9: return 20427;
    case 10: return 20422;
    case 11: return 20421;
    case 13: return 20419;
    case 14: return 20466;
    case 17: return 20420;
    case 19: return 20429;
    default: return 0;
    }
}

}  // namespace

bool BaseErrorMessage(int code, const RALastError& error, std::string& message)
{
    if (int id = PlainTextId(code)) {
        message = ResText(id);
        return true;
    }
    switch (code) {
    case 3: message = ResFormat(20262, {error.number}); return true;
    case 8: message = ResFormat(20263, {error.number}); return true;
    // Reads errno at the time of the call, not from the record.
    case 12: message = std::strerror(errno); return true;
    case 15: message = ResFormat(20260, {error.text}); return true;
    case 16: message = ResFormat(20261, {error.text}); return true;
    case 18: message = error.text; return true;
    case 20: message = "Internal error!! : TestPoint infomation file read error."; return true;
    case 21: message = "Internal error!! : Method does not found in MethodTable."; return true;
    case 22: message = "Internal error!! : Same class exist in ClassTable."; return true;
    // The message is left untouched for unknown codes.
    default: return false;
    }
}

}  // namespace lumo
