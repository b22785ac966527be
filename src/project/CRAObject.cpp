/*
 * Implements the base operations of every model object. All error setters and queries go through
 * the one shared last-error record, so the latest error set on any object is what every object
 * reports. A file-wide flag blocks SetModified on all objects, and the parent chain serves root
 * and test-environment lookups.
 */
#include "project/CRAObject.h"

#include "platform/INotifier.h"
#include "platform/ResourceTexts.h"
#include "project/RALastError.h"

namespace lumo {

namespace {
bool g_modifiedLocked = false;
}

void CRAObject::SetError(int code)
{
    SharedLastError() = RALastError{code, 0, {}};
}

void CRAObject::SetErrorNumber(int code, int number)
{
    SharedLastError() = RALastError{code, number, {}};
}

void CRAObject::SetErrorResource(int code, int textId)
{
    // The text id goes into the number field, and its resource text is resolved now, when the
    // error is set.
    SharedLastError() = RALastError{code, textId, ResText(textId)};
}

void CRAObject::SetErrorText(int code, const std::string& text)
{
    SharedLastError() = RALastError{code, 0, text};
}

int CRAObject::GetErrorCode() const
{
    return SharedLastError().code;
}

std::string CRAObject::GetLastErrorMessage() const
{
    return GetErrorMessage(GetErrorCode());
}

std::string CRAObject::GetErrorMessage(int code) const
{
    std::string message;
    // Messages the base knows take precedence; only other codes reach the subclass hook.
    if (BaseErrorMessage(code, SharedLastError(), message))
        return message;
    return GetOwnErrorMessage(code);
}

std::string CRAObject::GetOwnErrorMessage(int) const
{
    return "Unknown error occured";
}

void CRAObject::ShowLastError(INotifier& notifier) const
{
    notifier.Message(GetLastErrorMessage());
}

void CRAObject::ShowError(int code, INotifier& notifier) const
{
    notifier.Message(GetErrorMessage(code));
}

void CRAObject::SetModified(bool modified)
{
    if (!g_modifiedLocked)
        m_modified = modified;
}

void CRAObject::SetCheckState(CheckState state, bool)
{
    m_checkState = state;
}

CRAObject* CRAObject::GetRoot()
{
    CRAObject* object = this;
    while (object->m_parent != nullptr)
        object = object->m_parent;
    return object;
}

CRATestEnv* CRAObject::GetTestEnv()
{
    return m_parent != nullptr ? m_parent->GetTestEnv() : nullptr;
}

// A single flag, not a count: one UnlockModified ends every earlier lock.
void CRAObject::LockModified() { g_modifiedLocked = true; }
void CRAObject::UnlockModified() { g_modifiedLocked = false; }
bool CRAObject::IsModifiedLocked() { return g_modifiedLocked; }

}  // namespace lumo
