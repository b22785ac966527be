/*
 * Throws a FileException whose message is the path, a colon and strerror's text for the error.
 */
#include "platform/Exceptions.h"

#include <cstring>

namespace lumo {

void ThrowFileError(const std::string& path, int osError)
{
    throw FileException(path + ": " + std::strerror(osError), osError);
}

}  // namespace lumo
