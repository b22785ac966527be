#pragma once
// Base of every object of the project model: the parent link, the modified
// flag, the check state shown in the tree views and the error operations that
// write the model's one shared last-error record.

#include "project/ProjectIds.h"

#include <string>

namespace lumo {

class CRATestEnv;
class INotifier;

class CRAObject {
public:
    CRAObject() = default;
    virtual ~CRAObject() = default;
    CRAObject(const CRAObject&) = delete;
    CRAObject& operator=(const CRAObject&) = delete;

    // Errors, all through the shared last-error record.
    virtual void SetError(int code);
    virtual void SetErrorNumber(int code, int number);
    virtual void SetErrorResource(int code, int textId);
    virtual void SetErrorText(int code, const std::string& text);
    virtual int GetErrorCode() const;
    virtual std::string GetLastErrorMessage() const;
    virtual std::string GetErrorMessage(int code) const;
    // Hook for codes the base does not know.
    virtual std::string GetOwnErrorMessage(int code) const;
    virtual void ShowLastError(INotifier& notifier) const;
    virtual void ShowError(int code, INotifier& notifier) const;

    virtual void SetModified(bool modified);
    virtual bool IsModified() const { return m_modified; }

    virtual void SetCheckState(CheckState state, bool propagate);
    virtual CheckState GetCheckState() const { return m_checkState; }
    // Takes the common state of the children that carry steps (or Mixed).
    virtual void UpdateCheckState() {}

    void SetParent(CRAObject* parent) { m_parent = parent; }
    CRAObject* GetParent() const { return m_parent; }
    CRAObject* GetRoot();
    // This object if it is a test environment, else the nearest ancestor that is.
    virtual CRATestEnv* GetTestEnv();

    // While locked, SetModified is ignored by every object.
    static void LockModified();
    static void UnlockModified();
    static bool IsModifiedLocked();

protected:
    // Stores the state only (no propagation); for readers and subclasses.
    void StoreCheckState(CheckState state) { m_checkState = state; }

private:
    CRAObject* m_parent = nullptr;
    bool m_modified = false;
    CheckState m_checkState = CheckState::On;
};

// The first object up the parent chain (this one included) of type T.
template <typename T>
T* FindAncestor(CRAObject* object)
{
    for (; object != nullptr; object = object->GetParent())
        if (auto* found = dynamic_cast<T*>(object))
            return found;
    return nullptr;
}

}  // namespace lumo
