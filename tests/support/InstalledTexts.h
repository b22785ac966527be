#pragma once
// The resource texts installed beside the test executables, read afresh and
// put in force while this lives: a test that reads texts holds its own
// instance and so depends on no other test's.

#include "platform/ResourceTexts.h"

namespace lumo::test {

class InstalledTexts {
public:
    InstalledTexts() { m_texts.Load(ExecutableFolder() + ResourceTexts::kFileName); }
    const ResourceTexts& Texts() const { return m_texts; }

private:
    ResourceTexts m_texts;
    ScopedResourceTexts m_scope{m_texts};
};

}  // namespace lumo::test
